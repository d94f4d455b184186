// vesperin-cli stack OUT FRAME... [--star X Y] [--average] [--alternative]:
// the saved frames combined as a multi-exposure run of that many frames.

#include <algorithm>

#include "cli/files_cli.h"
#include "cli/processing_cli.h"
#include "processing/multi_exposure.h"

namespace vesperin::cli {

namespace {

const char* resultText(CombineResult r) {
    switch (r) {
        case CombineResult::Added: return "added";
        case CombineResult::NotAdded: return "not added";
        case CombineResult::NothingFound: return "nothing found";
    }
    return "";
}

// The brightest pixel away from the edges: where the star is looked for when no --star is given.
std::pair<int, int> brightestPixel(const Workspace& ws) {
    int best = -1, bx = 376, by = 290;
    for (int y = 40; y < kFullHeight - 40; ++y)
        for (int x = 40; x < kFullWidth - 40; ++x) {
            const int v = ws.images.rawFrameBuffer[static_cast<std::size_t>(x + kFullWidth * y)];
            if (v > best) best = v, bx = x, by = y;
        }
    return {bx, by};
}

}  // namespace

int runStack(const Args& args) {
    CliContext ctx(args);
    std::vector<std::string> words = args.positional;
    std::optional<long> starX, starY;
    if (auto star = args.value("--star")) {
        // "--star X,Y", or "--star X Y" whose Y arrives among the positionals.
        if (auto comma = star->find(','); comma != std::string::npos) {
            starX = parseWholeNumber(star->substr(0, comma));
            starY = parseWholeNumber(star->substr(comma + 1));
        } else {
            starX = parseWholeNumber(*star);
            for (std::size_t i = 1; i < words.size(); ++i)
                if (auto v = parseWholeNumber(words[i]); v && !std::filesystem::exists(words[i])) {
                    starY = v;
                    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
        if (!starX || !starY || *starX < 1 || *starX > 751 || *starY < 1 || *starY > 579) {
            ctx.err() << "vesperin-cli: --star needs a position X Y inside the frame\n";
            return 2;
        }
    }
    if (words.size() < 2) {
        printUsage(ctx.err(), "stack");
        return 2;
    }
    ctx.loadSettings();  // a failure is reported; the defaults then stand
    Workspace& ws = ctx.workspace();
    FilesState files;
    RunOptions run{args.has("--average"), static_cast<int>(words.size() - 1)};
    const bool alternative = args.has("--alternative");
    StarAlignState starAlign;
    ProfileAlignState profileAlign;
    GuideStarState stars;
    bool anyAdded = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (!loadImageForCli(ctx, files, words[i])) return 1;
        CombineResult result;
        if (alternative) {
            result = combineOnProfiles(ws, profileAlign, run);
        } else {
            if (i == 1 && !starX) std::tie(starX, starY) = brightestPixel(ws);
            result = combineOnStar(ws, starAlign, stars, run, static_cast<int>(*starX), static_cast<int>(*starY));
        }
        anyAdded = anyAdded || result == CombineResult::Added;
        ctx.out() << "frame " << i << " " << words[i] << ": " << static_cast<int>(result) << " " << resultText(result)
                  << "\n";
    }
    if (!anyAdded) {
        ctx.err() << "vesperin-cli: no frame was added; " << words[0] << " not written\n";
        return 1;
    }
    return writeImageForCli(ws, files.fits, words[0], args.value("--to"), ctx.err());
}

}  // namespace vesperin::cli
