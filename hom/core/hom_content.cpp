/*
 * Holds only the seam definition for HOMContent, registered under the name hom::HOMContent.
 */
#include "hom/core/hom_content.h"

VANTOR_SEAM_DEFINE(hom::HOMContent, "hom::HOMContent")
