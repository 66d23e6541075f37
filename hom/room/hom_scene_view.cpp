/*
 * Defines the seam for HOMSceneView under the name "HOMSceneView".
 */
#include "hom/room/hom_scene_view.h"

VANTOR_SEAM_DEFINE(hom::HOMSceneView, "HOMSceneView")
