// zintaro-levels: checks, rates and tunes level files over the real board model.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Curve.h"
#include "LevelKit.h"
#include "Lint.h"
#include "Rate.h"
#include "Report.h"
#include "Show.h"
#include "Tune.h"

namespace {

using nlohmann::json;

const char* USAGE =
    "usage: zintaro-levels lint FILE [--json]\n"
    "       zintaro-levels rate FILE [--levels A-B] [--first-seed K] [--seeds N] [--strategy S] [--weak S|none] [--jobs J]\n"
    "                           [--report FILE.md] [--curve FILE.png] [--floors-only] [--json]\n"
    "       zintaro-levels tune FILE N [--target P] [--first-seed K] [--seeds N] [--strategy S] [--jobs J] [--json]\n"
    "       zintaro-levels show FILE N --png OUT.png [--seed S]\n"
    "Levels are counted as the game shows them, from 1.\n"
    "  lint    the game's load errors, then the rules of a shipped level and of the campaign; exit 1 on any error\n"
    "  rate    autoplay every level on seeds K..K+N-1 (default 10000, 200 seeds) with the tutorial, by the strong\n"
    "          strategy and by the weak one (--weak, default random); exit 1 when a level leaves its band or a band\n"
    "          of the campaign does not hold (--floors-only: only a level below its floor); --report writes the\n"
    "          Markdown report, --curve the win rate by level as a PNG\n"
    "  tune    the move limit that reaches the target win rate (default: by the level's kind) on seeds K..K+N-1\n"
    "          (default 0, 200 seeds) and star thresholds from the winning scores, as XML to paste\n"
    "  show    the start board of level N as a PNG, drawn by zintaro-boardview\n"
    "  --strategy largest|first|random|goal (default goal); --jobs: worker processes (default 4)\n";

// Option values stay as raw text, and an empty optional means the option wasn't given. Each
// command checks the ones it uses and ignores the rest, so "show" accepts --jobs without effect.
struct Args {
    std::vector<std::string> positional;
    std::optional<std::string> levels, firstSeed, seeds, strategy, weak, jobs, report, curve, target, png, seed;
    bool json = false;
    bool floorsOnly = false;
};

// Options and positional words may be mixed in any order; the first positional word is the
// command. When an option is repeated, the last value wins.
std::optional<Args> parse(const std::vector<std::string>& argv, std::string& error) {
    Args a;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& s = argv[i];
        auto value = [&](std::optional<std::string>& slot) {
            if (i + 1 >= argv.size()) {
                error = s + " needs a value";
                return false;
            }
            // Steps the outer loop's index past the value. The next word is taken whatever it
            // looks like, so "--seeds --json" stores "--json" as the seed count, and common()
            // rejects it later.
            slot = argv[++i];
            return true;
        };
        bool ok = true;
        if (s == "--json") a.json = true;
        else if (s == "--floors-only") a.floorsOnly = true;
        else if (s == "--levels") ok = value(a.levels);
        else if (s == "--first-seed") ok = value(a.firstSeed);
        else if (s == "--seeds") ok = value(a.seeds);
        else if (s == "--strategy") ok = value(a.strategy);
        else if (s == "--weak") ok = value(a.weak);
        else if (s == "--curve") ok = value(a.curve);
        else if (s == "--jobs") ok = value(a.jobs);
        else if (s == "--report") ok = value(a.report);
        else if (s == "--target") ok = value(a.target);
        else if (s == "--png") ok = value(a.png);
        else if (s == "--seed") ok = value(a.seed);
        else if (s.rfind("--", 0) == 0) {
            // Reached for any other word that starts with two dashes. A word with a single dash,
            // such as "-x", counts as positional.
            error = "unknown option " + s;
            return std::nullopt;
        } else a.positional.push_back(s);
        if (!ok) return std::nullopt;
    }
    return a;
}

// The whole text must be a number: "12x" stops after 2 of 3 characters and gives nothing. Empty
// text and values beyond long long make stoll throw, which also gives nothing.
std::optional<long long> whole(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Exit code 2 stands for a wrong command line. Code 1 means a failed check or a file that can't be
// read or written, and 3 an exception while games were played.
int usageError(const std::string& message) {
    std::cerr << "zintaro-levels: " << message << "\n" << USAGE;
    return 2;
}

// The options that rate and tune share. firstSeed is always overwritten by common(), as each
// command has its own default.
struct Common {
    unsigned long long firstSeed = 0;
    int seeds = 200;
    int jobs = 4;
    boardsim::Player::Strategy strategy = boardsim::Player::Strategy::Goal;
    std::string strategyName = "goal";
};

// error is written only for an unknown name; the option's name is passed in so that --strategy and
// --weak can share the message.
std::optional<boardsim::Player::Strategy> strategyOption(const std::string& option, const std::string& name, std::string& error) {
    auto s = boardsim::Player::strategyNamed(name);
    if (!s) error = option + " takes largest, first, random or goal, not \"" + name + "\"";
    return s;
}

// firstSeed is the calling command's default, used when --first-seed is absent. On a bad value the
// error is filled and nothing is returned.
std::optional<Common> common(const Args& a, unsigned long long firstSeed, std::string& error) {
    Common c;
    c.firstSeed = firstSeed;
    if (a.firstSeed) {
        auto v = whole(*a.firstSeed);
        // The upper bound of 10^12 keeps firstSeed + seeds - 1 far below the 64-bit limit, with at
        // most 100000 seeds.
        if (!v || *v < 0 || *v > 1000000000000LL) {
            error = "--first-seed takes a whole number from 0, not \"" + *a.firstSeed + "\"";
            return std::nullopt;
        }
        c.firstSeed = (unsigned long long)*v;
    }
    if (a.seeds) {
        auto v = whole(*a.seeds);
        // The range check comes before the cast below, so the value always fits an int.
        if (!v || *v < 1 || *v > 100000) {
            error = "--seeds takes a whole number from 1 to 100000, not \"" + *a.seeds + "\"";
            return std::nullopt;
        }
        c.seeds = int(*v);
    }
    if (a.jobs) {
        auto v = whole(*a.jobs);
        if (!v || *v < 1 || *v > 64) {
            error = "--jobs takes a whole number from 1 to 64, not \"" + *a.jobs + "\"";
            return std::nullopt;
        }
        c.jobs = int(*v);
    }
    if (a.strategy) {
        auto s = strategyOption("--strategy", *a.strategy, error);
        if (!s) return std::nullopt;
        c.strategy = *s;
        c.strategyName = *a.strategy;
    }
    return c;
}

// Reads the file; on a load error prints it and returns nothing.
std::optional<levels::LevelFileView> readFile(const std::string& path, bool asJson) {
    auto view = levels::LevelFileView::read(path);
    if (view.ok()) return view;
    // With --json the error goes to standard output as well, so a script reading that stream still
    // gets a JSON object.
    if (asJson) std::cout << json{{"file", path}, {"error", view.error}}.dump(2) << "\n";
    std::cerr << "zintaro-levels: " << view.error << "\n";
    return std::nullopt;
}

std::optional<int> levelNumber(const std::string& text, const levels::LevelFileView& file, std::string& error) {
    auto v = whole(text);
    // Levels count from 1 and the last one is valid: with 40 levels, 40 passes while 0 and 41
    // don't. An empty file has no valid number.
    if (!v || *v < 1 || *v > file.count()) {
        error = "level \"" + text + "\" does not exist: the file holds levels 1 to " + std::to_string(file.count());
        return std::nullopt;
    }
    return int(*v);
}

int runLint(const Args& a) {
    if (a.positional.size() != 2) return usageError("lint takes one FILE");
    // Doesn't go through readFile(): a view that failed to load is still handed to lint(), so that
    // load errors can be reported as findings.
    auto view = levels::LevelFileView::read(a.positional[1]);
    const auto findings = levels::lint(view);
    int errors = 0;
    // Adds a bool, so errors count 1 and warnings 0.
    for (const auto& f : findings) errors += f.error;
    if (a.json) {
        json list = json::array();
        for (const auto& f : findings) {
            list.push_back({{"level", f.level}, {"rule", f.rule}, {"message", f.message}, {"error", f.error},
                            {"text", levels::describe(view, f)}});
        }
        std::cout << json{{"file", view.path}, {"levels", view.count()}, {"errors", errors}, {"findings", list}}.dump(2) << "\n";
    } else {
        // Errors go to the error stream and warnings to standard output, so redirecting one
        // separates them.
        for (const auto& f : findings) (f.error ? std::cerr : std::cout) << levels::describe(view, f) << "\n";
        // Warnings are the rest of the findings: 5 findings with 2 errors print 3 warnings.
        std::cout << view.path << ": " << view.count() << " levels, " << errors << " errors, " << findings.size() - size_t(errors)
                  << " warnings\n";
    }
    // Warnings alone leave the exit code at 0.
    return errors ? 1 : 0;
}

// Options that don't depend on the file are checked first, then the file is read, and only then
// --levels, whose upper limit is the file's level count. command is the line the report quotes.
int runRate(const Args& a, const std::string& command) {
    if (a.positional.size() != 2) return usageError("rate takes one FILE");
    std::string error;
    auto c = common(a, levels::RATING_FIRST_SEED, error);
    if (!c) return usageError(error);
    // An empty optional means no games by a weak strategy; without --weak the random one plays.
    std::optional<boardsim::Player::Strategy> weak = boardsim::Player::Strategy::Random;
    std::string weakName = "random";
    if (a.weak) {
        // "none" becomes an empty name, which skips the strategy lookup and keeps an empty result
        // from counting as an error.
        weakName = *a.weak == "none" ? "" : *a.weak;
        weak = weakName.empty() ? std::nullopt : strategyOption("--weak", weakName, error);
        if (!weak && !weakName.empty()) return usageError(error + " (or none)");
    }
    auto file = readFile(a.positional[1], a.json);
    if (!file) return 1;
    int from = 1, to = file->count();
    if (a.levels) {
        // "5-8" splits into 5 and 8. "7" has no dash, so substr() returns the whole text and the
        // range is 7 to 7. "-3" leaves the first part empty and is refused.
        const auto dash = a.levels->find('-');
        auto lo = whole(a.levels->substr(0, dash));
        auto hi = dash == std::string::npos ? lo : whole(a.levels->substr(dash + 1));
        if (!lo || !hi || *lo < 1 || *hi < *lo || *hi > file->count()) {
            return usageError("--levels takes A-B within 1-" + std::to_string(file->count()) + ", not \"" + *a.levels + "\"");
        }
        from = int(*lo);
        to = int(*hi);
    }
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    // Both strategies play the same levels on the same seeds, so their win rates can be compared
    // directly.
    const auto seeds = levels::seedRange(c->firstSeed, c->seeds);
    levels::RatedGames played{c->firstSeed, c->seeds, c->strategyName, {}, weakName, {}};
    try {
        played.games = levels::playGames(*file, numbers, seeds, c->strategy, c->jobs);
        // Skipped for "none", which leaves weakGames empty.
        if (weak) played.weakGames = levels::playGames(*file, numbers, seeds, *weak, c->jobs);
    } catch (const std::exception& e) {
        std::cerr << "zintaro-levels: " << e.what() << "\n";
        return 3;
    }
    const auto rating = levels::rate(*file, numbers, played);
    // Drawn before the report is written, so a failed drawing ends the run without a report that
    // points to a missing picture.
    if (a.curve && !levels::drawCurve(rating, *a.curve, error)) {
        std::cerr << "zintaro-levels: " << error << "\n";
        return 1;
    }
    if (a.report) {
        std::string picture;
        if (a.curve) {
            std::error_code ec;
            // The report's link has to work from the report's own folder: "out/r.md" with
            // "out/c.png" gives "c.png". A bare "r.md" has an empty parent, which is replaced by
            // ".".
            const auto beside = std::filesystem::path(*a.report).parent_path();
            picture = std::filesystem::relative(*a.curve, beside.empty() ? "." : beside, ec).generic_string();
            // No relative path may exist, for example between two Windows drives; the path as
            // given is used then.
            if (ec || picture.empty()) picture = *a.curve;
        }
        std::ofstream out(*a.report);
        levels::writeReport(*file, rating, command, picture, out);
        // Tested after the writing, which also catches a file that couldn't be opened, because the
        // stream keeps its failed state.
        if (!out) {
            std::cerr << "zintaro-levels: cannot write the report " << *a.report << "\n";
            return 1;
        }
    }
    if (a.json) std::cout << levels::toJson(rating).dump(2) << "\n";
    else levels::printRating(rating, std::cout);
    // The exit code follows the rating, not the output: with --floors-only, only allAboveFloors()
    // decides it.
    return (a.floorsOnly ? rating.allAboveFloors() : rating.allInBand()) ? 0 : 1;
}

int runTune(const Args& a) {
    if (a.positional.size() != 3) return usageError("tune takes FILE and a level number");
    std::string error;
    auto c = common(a, levels::TUNING_FIRST_SEED, error);
    if (!c) return usageError(error);
    auto file = readFile(a.positional[1], a.json);
    if (!file) return 1;
    auto n = levelNumber(a.positional[2], *file, error);
    if (!n) return usageError(error);
    // Needs a valid level number, which is why the file and the level are checked before the
    // target.
    double target = levels::defaultTarget(levels::kindOf(file->level(*n), *n));
    if (a.target) {
        try {
            size_t used = 0;
            target = std::stod(*a.target, &used);
            // Requires the whole text to be a number and its value to be a share, so "0.6x" and
            // "60" both fail. The negated form also refuses NaN, for which every comparison is
            // false. The throw leads to the same message as a failure in stod.
            if (used != a.target->size() || !(target > 0 && target <= 1)) throw std::invalid_argument(*a.target);
        } catch (const std::exception&) {
            return usageError("--target takes a share above 0 and up to 1 (0.6 for 60 %), not \"" + *a.target + "\"");
        }
    }
    levels::TuneResult r;
    try {
        r = levels::tune(*file, *n, target, c->firstSeed, c->seeds, c->strategy, c->jobs);
    } catch (const std::exception& e) {
        std::cerr << "zintaro-levels: " << e.what() << "\n";
        return 3;
    }
    if (a.json) std::cout << levels::toJson(r).dump(2) << "\n";
    else std::cout << levels::toXml(r);
    // Reaching the target isn't part of the exit code; the result carries that in reached.
    return 0;
}

int runShow(const Args& a, const char* argv0) {
    if (a.positional.size() != 3) return usageError("show takes FILE and a level number");
    if (!a.png) return usageError("show needs --png OUT.png");
    std::string error;
    // Show has no JSON output, so a load error goes to the error stream only.
    auto file = readFile(a.positional[1], false);
    if (!file) return 1;
    auto n = levelNumber(a.positional[2], *file, error);
    if (!n) return usageError(error);
    unsigned long long seed = 0;
    if (a.seed) {
        auto v = whole(*a.seed);
        if (!v || *v < 0) return usageError("--seed takes a whole number of 0 or more");
        seed = (unsigned long long)*v;
    }
    // The drawing function's return value becomes the exit code.
    return levels::showStartBoard(argv0, file->path, *n, seed, *a.png, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto a = parse(args, error);
    if (!a) return usageError(error);
    if (a->positional.empty()) return usageError("no command given");
    const std::string& command = a->positional[0];
    if (command == "lint") return runLint(*a);
    if (command == "rate") {
        std::string line = "zintaro-levels";
        for (const auto& arg : args) {
            // Leaves out --json, which changes only what is printed, so the report names the same
            // command with or without it.
            if (arg != "--json") line += " " + arg;
        }
        return runRate(*a, line);
    }
    if (command == "tune") return runTune(*a);
    if (command == "show") return runShow(*a, argv[0]);
    return usageError("unknown command " + command);
}
