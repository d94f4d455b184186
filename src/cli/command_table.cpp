/*
 * Holds the one table of commands and the functions that read it. Each entry gives a command's
 * name, usage text, summary, entry function, the options that take a value, the switches it
 * accepts and the most positionals it allows. Lookup, usage lines and argument checking all come
 * from this table, so a new command needs only a new entry. argumentProblem checks a parsed Args
 * against one entry, and optionsWithValue supplies the list parseArgs needs for that entry.
 */
#include <algorithm>

#include "cli/camera_cli.h"
#include "cli/camera_expose.h"
#include "cli/cli_context.h"
#include "cli/files_cli.h"
#include "cli/processing_cli.h"
#include "cli/guide_cli.h"
#include "cli/guiding_sim_options.h"
#include "cli/scope_cli.h"

namespace vesperin::cli {

namespace {

// train and guide share the simulated-guiding options; they are appended to each command's own
// list so that the shared list is written once.
std::vector<std::string> withGuidingSimOptions(std::vector<std::string> own) {
    own.insert(own.end(), kGuidingSimOptions.begin(), kGuidingSimOptions.end());
    return own;
}

}  // namespace

// A function-local static, built on the first call and kept for the life of the program, so the
// pointers findCliCommand returns stay valid.
const std::vector<CliCommand>& cliCommands() {
    // Fields in order: name, usage, summary, run, value options, switches, most positionals.
    // Entries that stop before the last field (process, stack, scope, sim-mount) keep -1 and count
    // their positionals themselves. scope and sim-mount also leave switches unset, so any option
    // passes argumentProblem for them. An empty switches vector, as for settings, info and
    // convert, refuses every option except the listed value options and --root.
    static const std::vector<CliCommand> commands = {
        {"settings",
         "settings",
         "print the settings record of the data root, field by field",
         runSettings,
         {},
         std::vector<std::string>{},
         0},
        {"info",
         "info FILE",
         "how an image file is recognised, binned, colour, its minimum, maximum and mean; FITS text fields",
         runInfo,
         {},
         std::vector<std::string>{},
         1},
        {"convert",
         "convert IN OUT [--to raw|flat|fits|fits-unsigned|fits-standard|fits-float|tiff|tiff16|bmp] "
         "[--hot-pixel-map MAP]",
         "load IN (the camera's files, or standard FITS, TIFF or PNG) and write OUT in the chosen format (by OUT's "
         "extension without --to)",
         runConvert,
         {"--to", "--hot-pixel-map"},
         std::vector<std::string>{},
         2},
        {"hotpixels",
         "hotpixels DARK MAP --threshold N",
         "list the pixels of DARK at or above N (5000 to 65535) and save them as a hot pixel map",
         runHotPixels,
         {"--threshold"},
         std::vector<std::string>{},
         2},
        {"capture",
         "capture OUT [--simulator] [--mode binned2x2|binned2x1|progressive|interlaced] [--unit q|h|t|s] [--count N] "
         "[--dark] [--to FORMAT] [--sim-seed N] [--sim-drift X,Y] [--sim-seeing PIXELS] [--sim-covered] "
         "[--sim-fault FAULTS]...",
         "take one main-camera exposure and write it as convert does (FITS by extension); print the star "
         "measurement",
         runCapture, kCaptureOptionsWithValue, std::vector<std::string>{"--simulator", "--dark", "--sim-covered"}, 1},
        {"guider-capture",
         "guider-capture OUT [--simulator] [--unit h|t|s] [--count N] [--sim-seed N] [--sim-drift X,Y] "
         "[--sim-seeing PIXELS] [--sim-covered] [--sim-fault FAULTS]...",
         "take one guider exposure and write it as the 500 x 290 grey guider bitmap (OUT ends in .bmp, or has "
         "no extension)",
         runGuiderCapture, kCameraOptionsWithValue, std::vector<std::string>{"--simulator", "--sim-covered"}, 1},
        {"expose", kExposeUsage,
         "run the acquisition loop of the camera interface command; one line per finished frame", runExpose,
         kExposeOptionsWithValue,
         std::vector<std::string>{"--simulator", "--countdown", "--average", "--alternative", "--autosave",
                                  "--sim-covered"},
         0},
        {"process",
         "process IN OUT OP [ARGS] [OP [ARGS]]... [--to FORMAT]",
         "load IN, apply the operations in order as the menu commands do, write OUT as convert does "
         "(vesperin-cli process with no operation lists them)",
         runProcess,
         {"--to"},
         std::vector<std::string>{}},
        {"centroid",
         "centroid FILE X Y [--radius R] [--guider] [--fractional]",
         "the star centre in the square around X, Y: whole pixels and tenths, or the failure message",
         runCentroid,
         {"--radius"},
         std::vector<std::string>{"--guider", "--fractional"},
         3},
        {"stack",
         "stack OUT FRAME... [--star X Y] [--average] [--alternative] [--to FORMAT]",
         "combine saved frames as a multi-exposure run does (star centroid, or profiles with --alternative) and "
         "report each frame's result",
         runStack,
         {"--star", "--to"},
         std::vector<std::string>{"--average", "--alternative"}},
        {"scope",
         "scope [--simulator] [--port DEVICE] [--route box0|box1|pc] [--drive lx200|guideport] "
         "[--rate slew|find|centre|guide] [--trace] ACTION\n"
         "        ACTION: goto messier N | goto cngc N | goto planet NAME | goto radec HH:MM +DD:MM | info\n"
         "                move n|s|e|w MS | pulse n|s|e|w MS | focus in|out fast|slow MS | stop\n"
         "                ao step n|s|e|w N | ao mount n|s|e|w N | ao centre | ao centralise\n"
         "                accessory first|next|prev",
         "drive the mount, the guide port, the AO unit or the accessory as the telescope dialog does; print what "
         "the mount answers (--port uses the PC route on DEVICE; the settings choose what is not given)",
         runScope, kScopeOptionsWithValue},
        {"train",
         "train [--simulator] [--camera guider|main] [--procedure dialog|menu|ao] [--training-time 1|2|4|8] [--no-dark] "
         "[--sim-seed N] [--sim-angle DEGREES] [--sim-guide-rate PIXELS_PER_SECOND] [--sim-backlash MS] "
         "[--sim-pe PIXELS,SECONDS] [--sim-drift X,Y] [--sim-seeing PIXELS]",
         "pick the brightest suitable star, train on it as the dialogs (or the menu, or the AO group) do, and "
         "print the result message and the trained record (Theta in degrees); on the simulator the guider first "
         "takes a dark frame with the telescope covered and applies it (--no-dark: not)",
         runTrain, withGuidingSimOptions({"--camera", "--procedure", "--training-time"}),
         std::vector<std::string>{"--simulator", "--no-dark"}, 0},
        {"guide",
         "guide [--simulator] [--camera guider|main] [--minutes M] [--no-guide] [--log FILE] [--no-dark] "
         "[--training-time 1|2|4|8] [--sim-seed N] [--sim-angle DEGREES] [--sim-guide-rate PIXELS_PER_SECOND] "
         "[--sim-backlash MS] [--sim-pe PIXELS,SECONDS] [--sim-drift X,Y] [--sim-seeing PIXELS]",
         "pick a star, train, guide for M simulated minutes (default 10) and print the RMS in RA, Dec and total "
         "and the peak error in pixels; --no-guide follows the same star without corrections and measures how far "
         "it wanders; --log writes the guide log; --no-dark: no guider dark frame first",
         runGuide, withGuidingSimOptions({"--camera", "--minutes", "--log", "--training-time"}),
         std::vector<std::string>{"--simulator", "--no-guide", "--no-dark"}, 0},
        {"sim-mount", "sim-mount [--for SECONDS]",
         "the simulated mount and AO unit on a pseudo-terminal: print its path, then serve (and print every "
         "command) until interrupted",
         runSimMount, {"--for"}},
    };
    return commands;
}

// Linear search by exact name; returns nullptr for an unknown name, and printUsage then prints
// nothing.
const CliCommand* findCliCommand(std::string_view name) {
    for (const CliCommand& c : cliCommands())
        if (name == c.name) return &c;
    return nullptr;
}

std::string usageLine(const CliCommand& command) {
    // --root is added here because no entry's usage lists it; "info FILE" becomes "vesperin-cli
    // info FILE [--root DIR]".
    return std::string("vesperin-cli ") + command.usage + " [--root DIR]";
}

void printUsage(std::ostream& err, std::string_view name) {
    if (const CliCommand* c = findCliCommand(name)) err << "usage: " << usageLine(*c) << "\n";
}

std::string argumentProblem(const CliCommand& command, const Args& args) {
    // Options are checked only when the entry lists its switches. An option is known if it takes a
    // value, --root included, or is a listed switch. parseArgs has already split off any "=value",
    // so only the name is compared.
    if (command.switches) {
        const std::vector<std::string> withValue = optionsWithValue(command);
        for (const auto& [name, value] : args.options) {
            const bool known =
                std::find(withValue.begin(), withValue.end(), name) != withValue.end() ||
                std::find(command.switches->begin(), command.switches->end(), name) != command.switches->end();
            // The first unknown option ends the check, so an option problem is reported before any
            // positional count: "settings --foo" gives "unknown option '--foo' for settings".
            if (!known) return "unknown option '" + name + "' for " + command.name;
        }
    }
    // A limit of -1 skips this check. Fewer positionals than the limit are not refused here; the
    // command checks that itself.
    if (command.mostPositionals >= 0 && args.positional.size() > static_cast<std::size_t>(command.mostPositionals)) {
        std::string extra;
        // For info, which allows 1, the positionals a b c give extra = "'b' 'c'" and the message
        // "info takes 1 argument; unexpected 'b' 'c'".
        for (std::size_t i = static_cast<std::size_t>(command.mostPositionals); i < args.positional.size(); ++i)
            extra += (extra.empty() ? "'" : " '") + args.positional[i] + "'";
        return std::string(command.name) + " takes " + std::to_string(command.mostPositionals) + " argument" +
               (command.mostPositionals == 1 ? "" : "s") + "; unexpected " + extra;
    }
    // An empty string means the arguments fit the entry.
    return {};
}

std::vector<std::string> optionsWithValue(const CliCommand& command) {
    // The entry's list is copied, so the table is unchanged. With --root on this list, parseArgs
    // makes "--root DIR" take DIR as its value.
    std::vector<std::string> options = command.optionsWithValue;
    options.push_back("--root");
    return options;
}

}  // namespace vesperin::cli
