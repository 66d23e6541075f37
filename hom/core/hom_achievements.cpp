/*
 * Defines the destructor out of line; the class adds nothing else to Achievements.
 */
#include "hom/core/hom_achievements.h"

namespace hom {

HOMAchievements::~HOMAchievements() = default;

}  // namespace hom
