#pragma once
// The simulated mount's object library: the 110 Messier objects at their
// J2000 positions, the planets (fixed positions near the ecliptic: the
// simulated sky has no orbits), and plausible positions for every CNGC number
// (the catalogue runs in order of right ascension) and star number.

#include <optional>
#include <string>

namespace vesperin::sim {

struct SkyObject {
    double raHours = 0;  // J2000
    double decDegrees = 0;
    std::string description;  // what "#:LI#" answers, at most 32 characters
};

inline constexpr int kMessierObjects = 110;
inline constexpr int kCngcObjects = 7840;

std::optional<SkyObject> messierObject(int number);
std::optional<SkyObject> cngcObject(int number);
// 901 to 909 are the planets (903 is the Earth, which is nowhere in the sky); 1 to 351 stars.
std::optional<SkyObject> libraryStar(int number);

}  // namespace vesperin::sim
