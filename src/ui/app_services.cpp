/*
 * Supplies the seam definition for ui::AppServices under the name "ui::AppServices".
 */
#include "ui/app_services.h"

VANTOR_SEAM_DEFINE(ui::AppServices, "ui::AppServices")
