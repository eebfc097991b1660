#include "game/screens/behaviours/scenery_style_collection.h"

#include <string>

namespace zib::screens {

namespace {

Engine::Color Sky(std::uint32_t rgb) {
    return Engine::Color::FromRgba8(static_cast<std::uint8_t>(rgb >> 16),
                                    static_cast<std::uint8_t>(rgb >> 8),
                                    static_cast<std::uint8_t>(rgb));
}

struct NamedSky {
    const char* name;  // the landscape is UI/Scenery/<name>_front
    Engine::Color top;
    Engine::Color bottom;
    std::vector<SkyPiece> pieces;
    std::vector<SkyDot> dots;
    std::vector<SkyRays> rays;
};

// Every sky in one place: the gradient's top and bottom colours, then its pieces (pictures
// under UI/Scenery/, placed by the same numbers as their viewBox), its dots (x, y, radius,
// colour, opacity) and its rays, all in the 1080 x 1920 design space, y down from the top.
const std::vector<NamedSky>& Skies() {
    static const std::vector<NamedSky> skies = {
        {"meadow",
         Sky(0x8fd3f4),
         Sky(0xfdf6e3),
         {
             {"UI/Scenery/meadow_sky_1", {748, 178, 304, 304}},
             {"UI/Scenery/meadow_sky_2", {48, 214, 314, 134}},
             {"UI/Scenery/meadow_sky_3", {644, 947, 190, 83}},
             {"UI/Scenery/meadow_sky_4", {38, 771, 175, 77}},
         },
         {},
         {}},
        {"dunes",
         Sky(0xf9c784),
         Sky(0xfdebd3),
         {
             {"UI/Scenery/dunes_sky_1", {98, 318, 404, 404}},
             {"UI/Scenery/dunes_sky_2", {546, 230, 252, 109}},
         },
         {},
         {}},
        {"lagoon",
         Sky(0x6cc3e0),
         Sky(0xe4f6f8),
         {
             {"UI/Scenery/lagoon_sky_1", {108, 208, 184, 184}},
             {"UI/Scenery/lagoon_sky_2", {437, 182, 283, 122}},
             {"UI/Scenery/lagoon_sky_3", {704, 587, 190, 83}},
         },
         {},
         {}},
        {"forest",
         Sky(0xa7dcc6),
         Sky(0xf3f7e9),
         {
             {"UI/Scenery/forest_sky_1", {106, 350, 252, 109}},
             {"UI/Scenery/forest_sky_2", {608, 214, 314, 134}},
             {"UI/Scenery/forest_sky_3", {818, 478, 164, 164}},
         },
         {},
         {}},
        {"peaks",
         Sky(0xb9b4e8),
         Sky(0xf7ecf3),
         {
             {"UI/Scenery/peaks_sky_1", {25, 439, 221, 96}},
             {"UI/Scenery/peaks_sky_2", {517, 208, 395, 216}},
         },
         {},
         {}},
        {"night",
         Sky(0x1d2757),
         Sky(0x5b4b8a),
         {
             {"UI/Scenery/night_sky_1", {668, 253, 259, 239}},
         },
         {
             {306, 1282, 2, 0xfff7d6, 1},    {1004, 1233, 3, 0xfff7d6, 0.8},
             {72, 290, 5, 0xfff7d6, 0.8},    {838, 450, 4, 0xfff7d6, 0.6},
             {495, 938, 4, 0xfff7d6, 0.8},   {75, 488, 4, 0xfff7d6, 0.8},
             {509, 916, 3, 0xfff7d6, 0.8},   {384, 104, 2, 0xfff7d6, 0.8},
             {518, 536, 5, 0xfff7d6, 0.6},   {474, 894, 3, 0xfff7d6, 0.6},
             {665, 145, 3, 0xfff7d6, 1},     {239, 1206, 4, 0xfff7d6, 1},
             {82, 1052, 4, 0xfff7d6, 0.6},   {880, 471, 5, 0xfff7d6, 0.6},
             {689, 646, 4, 0xfff7d6, 1},     {645, 900, 5, 0xfff7d6, 0.6},
             {549, 733, 4, 0xfff7d6, 0.8},   {152, 613, 3, 0xfff7d6, 0.6},
             {808, 301, 3, 0xfff7d6, 1},     {123, 382, 4, 0xfff7d6, 1},
             {967, 866, 4, 0xfff7d6, 0.6},   {6, 472, 3, 0xfff7d6, 0.6},
             {527, 277, 4, 0xfff7d6, 0.8},   {455, 1167, 2, 0xfff7d6, 0.6},
             {331, 1285, 3, 0xfff7d6, 1},    {965, 1118, 4, 0xfff7d6, 0.6},
             {161, 110, 5, 0xfff7d6, 0.6},   {1001, 1188, 3, 0xfff7d6, 1},
             {284, 124, 3, 0xfff7d6, 0.6},   {1071, 61, 3, 0xfff7d6, 0.8},
             {153, 214, 5, 0xfff7d6, 0.8},   {780, 460, 3, 0xfff7d6, 0.8},
             {478, 1036, 4, 0xfff7d6, 0.6},  {158, 274, 5, 0xfff7d6, 0.8},
             {1049, 928, 4, 0xfff7d6, 1},    {909, 177, 3, 0xfff7d6, 1},
             {619, 1020, 4, 0xfff7d6, 0.6},  {342, 801, 3, 0xfff7d6, 0.6},
             {305, 708, 4, 0xfff7d6, 0.8},   {529, 1149, 2, 0xfff7d6, 1},
             {345, 51, 3, 0xfff7d6, 0.6},    {226, 1036, 5, 0xfff7d6, 0.8},
             {1077, 195, 5, 0xfff7d6, 0.6},  {842, 640, 3, 0xfff7d6, 0.6},
             {369, 43, 2, 0xfff7d6, 1},      {641, 1154, 4, 0xfff7d6, 1},
             {625, 1077, 4, 0xfff7d6, 1},    {905, 842, 3, 0xfff7d6, 0.8},
             {741, 736, 3, 0xfff7d6, 0.8},   {169, 1280, 3, 0xfff7d6, 1},
             {363, 624, 3, 0xfff7d6, 0.6},   {717, 231, 2, 0xfff7d6, 0.8},
             {367, 715, 3, 0xfff7d6, 0.8},   {357, 655, 2, 0xfff7d6, 1},
             {41, 1113, 2, 0xfff7d6, 0.8},   {201, 364, 3, 0xfff7d6, 1},
             {1014, 1215, 2, 0xfff7d6, 0.6}, {352, 1021, 3, 0xfff7d6, 1},
             {620, 871, 5, 0xfff7d6, 0.6},   {1003, 492, 3, 0xfff7d6, 0.8},
             {471, 708, 5, 0xfff7d6, 1},     {925, 859, 5, 0xfff7d6, 0.8},
             {641, 621, 4, 0xfff7d6, 0.8},   {26, 554, 3, 0xfff7d6, 1},
             {939, 1189, 5, 0xfff7d6, 0.8},  {827, 835, 5, 0xfff7d6, 0.6},
             {319, 1087, 2, 0xfff7d6, 0.8},  {711, 1276, 3, 0xfff7d6, 0.6},
             {528, 1030, 3, 0xfff7d6, 1},    {976, 1276, 2, 0xfff7d6, 0.6},
         },
         {}},
        {"festival",
         Sky(0x7b4fc9),
         Sky(0xf29e6b),
         {},
         {
             {488, 201, 7, 0xff8fab, 0.8},   {96, 394, 7, 0x7fe0d0, 0.8},
             {37, 1133, 5, 0xff8fab, 0.8},   {198, 480, 5, 0x7fe0d0, 0.8},
             {167, 309, 7, 0xffd85e, 0.8},   {591, 412, 9, 0xff8fab, 0.8},
             {849, 326, 9, 0xffd85e, 0.8},   {746, 65, 9, 0xff8fab, 0.8},
             {1029, 903, 5, 0xff8fab, 0.8},  {610, 1051, 9, 0xffd85e, 0.8},
             {769, 404, 5, 0x7fe0d0, 0.8},   {1054, 861, 9, 0x7fe0d0, 0.8},
             {820, 732, 5, 0xffffff, 0.8},   {126, 926, 5, 0x7fe0d0, 0.8},
             {38, 682, 5, 0xffd85e, 0.8},    {320, 297, 9, 0xffd85e, 0.8},
             {475, 533, 9, 0xffd85e, 0.8},   {976, 1150, 5, 0xffffff, 0.8},
             {777, 748, 5, 0xff8fab, 0.8},   {219, 1032, 9, 0x7fe0d0, 0.8},
             {624, 906, 9, 0xffd85e, 0.8},   {434, 583, 9, 0x7fe0d0, 0.8},
             {977, 754, 5, 0xff8fab, 0.8},   {647, 272, 9, 0xffd85e, 0.8},
             {660, 1139, 7, 0x7fe0d0, 0.8},  {166, 422, 9, 0xffd85e, 0.8},
             {1020, 1123, 9, 0xff8fab, 0.8}, {79, 471, 9, 0xffd85e, 0.8},
             {688, 342, 9, 0x7fe0d0, 0.8},   {239, 1099, 9, 0xffd85e, 0.8},
             {146, 523, 9, 0x7fe0d0, 0.8},   {37, 130, 5, 0xffffff, 0.8},
             {296, 496, 7, 0xff8fab, 0.8},   {706, 670, 7, 0xffffff, 0.8},
             {69, 414, 7, 0xffffff, 0.8},    {130, 1105, 9, 0x7fe0d0, 0.8},
             {579, 485, 9, 0xffffff, 0.8},   {659, 418, 5, 0xffd85e, 0.8},
             {980, 955, 7, 0x7fe0d0, 0.8},   {833, 898, 7, 0xff8fab, 0.8},
         },
         // Twenty rays from the point behind the fact card, past every edge.
         {{{540, 760}, 1400, 20, 9, 0xffffff, 0.09f}}},
    };
    return skies;
}

SceneryStyle StyleOf(const NamedSky& sky) {
    return SceneryStyle{"UI/Scenery/" + std::string(sky.name) + "_front",
                        SkyLook{sky.top, sky.bottom, sky.pieces, sky.dots, sky.rays}};
}

}  // namespace

const SceneryStyle* SceneryStyleCollection::GetStyle(int index) const {
    if (index < 0 || styles.empty()) {
        return nullptr;
    }
    return &styles[static_cast<std::size_t>(index) % styles.size()];
}

const SceneryStyleCollection& SceneryStyleCollection::Default() {
    static const SceneryStyleCollection collection = [] {
        SceneryStyleCollection made;
        // Day to night and back, so neighbouring levels never look alike; the last sky is
        // the bonus levels' festival.
        const std::vector<NamedSky>& skies = Skies();
        for (std::size_t i = 0; i + 1 < skies.size(); ++i) {
            made.styles.push_back(StyleOf(skies[i]));
        }
        made.bonusStyle = StyleOf(skies.back());
        return made;
    }();
    return collection;
}

}  // namespace zib::screens
