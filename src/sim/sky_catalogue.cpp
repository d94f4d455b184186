/*
 * Answers object-library lookups by number with a J2000 position in hours and degrees and a line
 * of text of at most 32 characters. Messier numbers index a fixed table, and planets come from a
 * second small table. CNGC and star numbers have no table; their values are drawn from a generator
 * seeded from the number alone, so the result depends only on the number. Every lookup returns
 * nullopt for numbers outside its range, and all three build their text through one formatting
 * helper.
 */
#include "sim/sky_catalogue.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "sim/sim_random.h"

namespace vesperin::sim {

namespace {

// Right ascension is whole hours plus decimal minutes. Declination is whole degrees and
// arc-minutes, with its sign kept only in `south`, so objects just south of the equator keep their
// sign.
struct MessierEntry {
    int raH;
    double raM;
    int decD;  // signed; -0 is written with south below
    int decM;
    bool south;
    const char* type;
    double magnitude;
    const char* name;
};

// J2000 positions, rounded to a tenth of a minute of R.A. and a minute of Dec.
constexpr std::array<MessierEntry, kMessierObjects> kMessier{{
    {5, 34.5, 22, 1, false, "SNR", 8.4, "Crab Nebula"},
    {21, 33.5, 0, 49, true, "GLOB", 6.5, ""},
    {13, 42.2, 28, 23, false, "GLOB", 6.2, ""},
    {16, 23.6, 26, 32, true, "GLOB", 5.6, ""},
    {15, 18.6, 2, 5, false, "GLOB", 5.6, ""},
    {17, 40.1, 32, 13, true, "OPEN", 4.2, "Butterfly"},
    {17, 53.9, 34, 49, true, "OPEN", 3.3, "Ptolemy"},
    {18, 3.8, 24, 23, true, "NEB", 6.0, "Lagoon"},
    {17, 19.2, 18, 31, true, "GLOB", 7.7, ""},
    {16, 57.1, 4, 6, true, "GLOB", 6.6, ""},
    {18, 51.1, 6, 16, true, "OPEN", 6.3, "Wild Duck"},
    {16, 47.2, 1, 57, true, "GLOB", 6.7, ""},
    {16, 41.7, 36, 28, false, "GLOB", 5.8, "Hercules"},
    {17, 37.6, 3, 15, true, "GLOB", 7.6, ""},
    {21, 30.0, 12, 10, false, "GLOB", 6.2, ""},
    {18, 18.8, 13, 47, true, "NEB", 6.4, "Eagle"},
    {18, 20.8, 16, 11, true, "NEB", 6.0, "Omega"},
    {18, 19.9, 17, 8, true, "OPEN", 7.5, ""},
    {17, 2.6, 26, 16, true, "GLOB", 6.8, ""},
    {18, 2.6, 23, 2, true, "NEB", 6.3, "Trifid"},
    {18, 4.6, 22, 30, true, "OPEN", 6.5, ""},
    {18, 36.4, 23, 54, true, "GLOB", 5.1, ""},
    {17, 56.8, 19, 1, true, "OPEN", 6.9, ""},
    {18, 16.9, 18, 29, true, "CLOUD", 4.6, "Sgr Star Cloud"},
    {18, 31.6, 19, 15, true, "OPEN", 4.6, ""},
    {18, 45.2, 9, 24, true, "OPEN", 8.0, ""},
    {19, 59.6, 22, 43, false, "PNEB", 7.4, "Dumbbell"},
    {18, 24.5, 24, 52, true, "GLOB", 6.8, ""},
    {20, 23.9, 38, 31, false, "OPEN", 7.1, ""},
    {21, 40.4, 23, 11, true, "GLOB", 7.2, ""},
    {0, 42.7, 41, 16, false, "GAL", 3.4, "Andromeda"},
    {0, 42.7, 40, 52, false, "GAL", 8.1, ""},
    {1, 33.9, 30, 39, false, "GAL", 5.7, "Triangulum"},
    {2, 42.0, 42, 47, false, "OPEN", 5.5, ""},
    {6, 8.9, 24, 20, false, "OPEN", 5.3, ""},
    {5, 36.1, 34, 8, false, "OPEN", 6.3, ""},
    {5, 52.4, 32, 33, false, "OPEN", 6.2, ""},
    {5, 28.4, 35, 50, false, "OPEN", 7.4, ""},
    {21, 32.2, 48, 26, false, "OPEN", 4.6, ""},
    {12, 22.4, 58, 5, false, "DBL", 8.4, "Winnecke 4"},
    {6, 46.0, 20, 44, true, "OPEN", 4.6, ""},
    {5, 35.4, 5, 27, true, "NEB", 4.0, "Orion Nebula"},
    {5, 35.6, 5, 16, true, "NEB", 9.0, "De Mairan"},
    {8, 40.1, 19, 59, false, "OPEN", 3.7, "Beehive"},
    {3, 47.0, 24, 7, false, "OPEN", 1.6, "Pleiades"},
    {7, 41.8, 14, 49, true, "OPEN", 6.1, ""},
    {7, 36.6, 14, 30, true, "OPEN", 4.4, ""},
    {8, 13.8, 5, 48, true, "OPEN", 5.8, ""},
    {12, 29.8, 8, 0, false, "GAL", 8.4, ""},
    {7, 3.2, 8, 20, true, "OPEN", 5.9, ""},
    {13, 29.9, 47, 12, false, "GAL", 8.4, "Whirlpool"},
    {23, 24.2, 61, 35, false, "OPEN", 7.3, ""},
    {13, 12.9, 18, 10, false, "GLOB", 7.6, ""},
    {18, 55.1, 30, 29, true, "GLOB", 7.6, ""},
    {19, 40.0, 30, 58, true, "GLOB", 6.3, ""},
    {19, 16.6, 30, 11, false, "GLOB", 8.3, ""},
    {18, 53.6, 33, 2, false, "PNEB", 8.8, "Ring Nebula"},
    {12, 37.7, 11, 49, false, "GAL", 9.7, ""},
    {12, 42.0, 11, 39, false, "GAL", 9.6, ""},
    {12, 43.7, 11, 33, false, "GAL", 8.8, ""},
    {12, 21.9, 4, 28, false, "GAL", 9.7, ""},
    {17, 1.2, 30, 7, true, "GLOB", 6.5, ""},
    {13, 15.8, 42, 2, false, "GAL", 8.6, "Sunflower"},
    {12, 56.7, 21, 41, false, "GAL", 8.5, "Black Eye"},
    {11, 18.9, 13, 5, false, "GAL", 9.3, ""},
    {11, 20.2, 12, 59, false, "GAL", 8.9, ""},
    {8, 51.3, 11, 49, false, "OPEN", 6.1, ""},
    {12, 39.5, 26, 45, true, "GLOB", 7.8, ""},
    {18, 31.4, 32, 21, true, "GLOB", 7.6, ""},
    {18, 43.2, 32, 18, true, "GLOB", 7.9, ""},
    {19, 53.8, 18, 47, false, "GLOB", 8.2, ""},
    {20, 53.5, 12, 32, true, "GLOB", 9.3, ""},
    {20, 59.0, 12, 38, true, "AST", 9.0, ""},
    {1, 36.7, 15, 47, false, "GAL", 9.4, ""},
    {20, 6.1, 21, 55, true, "GLOB", 8.5, ""},
    {1, 42.4, 51, 34, false, "PNEB", 10.1, "Cork Nebula"},
    {2, 42.7, 0, 1, true, "GAL", 8.9, ""},
    {5, 46.7, 0, 3, false, "NEB", 8.3, ""},
    {5, 24.5, 24, 33, true, "GLOB", 7.7, ""},
    {16, 17.0, 22, 59, true, "GLOB", 7.3, ""},
    {9, 55.6, 69, 4, false, "GAL", 6.9, "Bode's Galaxy"},
    {9, 55.8, 69, 41, false, "GAL", 8.4, "Cigar Galaxy"},
    {13, 37.0, 29, 52, true, "GAL", 7.5, "S Pinwheel"},
    {12, 25.1, 12, 53, false, "GAL", 9.1, ""},
    {12, 25.4, 18, 11, false, "GAL", 9.1, ""},
    {12, 26.2, 12, 57, false, "GAL", 8.9, ""},
    {12, 30.8, 12, 23, false, "GAL", 8.6, "Virgo A"},
    {12, 32.0, 14, 25, false, "GAL", 9.6, ""},
    {12, 35.7, 12, 33, false, "GAL", 9.8, ""},
    {12, 36.8, 13, 10, false, "GAL", 9.5, ""},
    {12, 35.4, 14, 30, false, "GAL", 10.2, ""},
    {17, 17.1, 43, 8, false, "GLOB", 6.4, ""},
    {7, 44.6, 23, 52, true, "OPEN", 6.2, ""},
    {12, 50.9, 41, 7, false, "GAL", 8.2, ""},
    {10, 44.0, 11, 42, false, "GAL", 9.7, ""},
    {10, 46.8, 11, 49, false, "GAL", 9.2, ""},
    {11, 14.8, 55, 1, false, "PNEB", 9.9, "Owl Nebula"},
    {12, 13.8, 14, 54, false, "GAL", 10.1, ""},
    {12, 18.8, 14, 25, false, "GAL", 9.9, ""},
    {12, 22.9, 15, 49, false, "GAL", 9.3, ""},
    {14, 3.2, 54, 21, false, "GAL", 7.9, "Pinwheel"},
    {15, 6.5, 55, 46, false, "GAL", 9.9, "Spindle"},
    {1, 33.2, 60, 42, false, "OPEN", 7.4, ""},
    {12, 40.0, 11, 37, true, "GAL", 8.0, "Sombrero"},
    {10, 47.8, 12, 35, false, "GAL", 9.3, ""},
    {12, 19.0, 47, 18, false, "GAL", 8.4, ""},
    {16, 32.5, 13, 3, true, "GLOB", 7.9, ""},
    {11, 11.5, 55, 40, false, "GAL", 10.0, ""},
    {11, 57.6, 53, 23, false, "GAL", 9.8, ""},
    {0, 40.4, 41, 41, false, "GAL", 8.5, ""},
}};

// number is the library number that libraryStar matches exactly; positions are already in hours
// and degrees.
struct PlanetEntry {
    int number;
    const char* name;
    double raHours, decDegrees, magnitude;
};

// Where the simulated sky keeps its planets: near the ecliptic, spread round the sky.
constexpr std::array<PlanetEntry, 8> kPlanets{{{901, "Mercury", 2.2, 13.0, -0.4},
                                               {902, "Venus", 4.0, 20.5, -4.1},
                                               {904, "Mars", 14.5, -13.5, 0.9},
                                               {905, "Jupiter", 5.3, 22.8, -2.3},
                                               {906, "Saturn", 22.7, -10.3, 0.7},
                                               {907, "Uranus", 3.5, 18.6, 5.7},
                                               {908, "Neptune", 23.8, -2.5, 7.8},
                                               {909, "Pluto", 20.2, -23.0, 14.3}}};

// snprintf cuts the text at 63 characters to fit the buffer, and substr then keeps the first 32.
// M24's line, "M24 Sgr Star Cloud CLOUD MAG 4.6", comes to exactly 32.
std::string text(const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer).substr(0, 32);
}

}  // namespace

std::optional<SkyObject> messierObject(int number) {
    // Numbers run from 1 to 110 and map to table index number - 1; 0, negatives and anything from
    // 111 up get nullopt.
    if (number < 1 || number > kMessierObjects) return std::nullopt;
    const MessierEntry& m = kMessier[static_cast<std::size_t>(number - 1)];
    SkyObject o;
    // For M1 this gives 5 + 34.5 / 60 = 5.575 h.
    o.raHours = m.raH + m.raM / 60.0;
    // The sign applies to degrees and minutes together: M2, at 0 degrees 49 minutes south, becomes
    // -(0 + 49 / 60) = -0.817 degrees.
    o.decDegrees = (m.south ? -1.0 : 1.0) * (m.decD + m.decM / 60.0);
    // An empty name starts with its terminating zero, so those entries take the shorter form, such
    // as "M2 GLOB MAG 6.5".
    o.description = *m.name ? text("M%d %s %s MAG %.1f", number, m.name, m.type, m.magnitude)
                            : text("M%d %s MAG %.1f", number, m.type, m.magnitude);
    return o;
}

std::optional<SkyObject> cngcObject(int number) {
    if (number < 1 || number > kCngcObjects) return std::nullopt;
    // The seed comes from the number alone, mixed with a constant that differs from the one
    // libraryStar uses.
    SimRandom r(mixSeed(0x4e4743, static_cast<std::uint64_t>(number)));
    SkyObject o;
    // The catalogue is ordered by right ascension: number n lies near n / 7840 of the way round.
    o.raHours = std::fmod(24.0 * (number - 0.5) / kCngcObjects + r.uniform(-0.05, 0.05) + 24.0, 24.0);
    // Drawing sin(dec) uniformly spreads objects evenly over the sphere's area instead of bunching
    // them at the poles. The limits give declinations from about -71.8 to +81.9 degrees.
    o.decDegrees = std::asin(r.uniform(-0.95, 0.99)) * 180.0 / 3.14159265358979323846;
    // The magnitude is the generator's third draw, after the RA jitter and the declination, so
    // reordering these calls changes every object.
    o.description = text("CNGC%04d GAL MAG %.1f", number, r.uniform(8.5, 14.5));
    return o;
}

std::optional<SkyObject> libraryStar(int number) {
    // Planets are checked first because their numbers, 901 to 909, lie outside the star range
    // below. 903 has no row, so it falls through and the range test returns nullopt.
    for (const PlanetEntry& p : kPlanets)
        if (p.number == number) return SkyObject{p.raHours, p.decDegrees, text("%s MAG %.1f", p.name, p.magnitude)};
    if (number < 1 || number > 351) return std::nullopt;
    SimRandom r(mixSeed(0x535441, static_cast<std::uint64_t>(number)));
    SkyObject o;
    // Stars use the same scheme as CNGC numbers: RA is uniform over the whole circle, declination
    // runs from about -64.2 to +81.9 degrees, and magnitude from 0.0 to 3.5.
    o.raHours = r.uniform(0.0, 24.0);
    o.decDegrees = std::asin(r.uniform(-0.9, 0.99)) * 180.0 / 3.14159265358979323846;
    o.description = text("STAR %03d MAG %.1f", number, r.uniform(0.0, 3.5));
    return o;
}

}  // namespace vesperin::sim
