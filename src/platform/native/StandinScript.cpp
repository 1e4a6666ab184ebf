#include "platform/native/StandinScript.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.h"

namespace platform::native {
namespace {
constexpr const char* LOG = "standin";
}

std::string StandinScript::key(std::string_view extension, std::string_view operation) {
    return std::string(extension) + "." + std::string(operation);
}

StandinScript StandinScript::load(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be checked is treated like a
    // missing file, without a log line.
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log::error(LOG, "cannot read " + path + ": every stand-in answers \"ok\"");
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}

StandinScript StandinScript::parse(std::string_view json, const std::string& fileName) {
    StandinScript script;
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::error(LOG, fileName + " is not a JSON object of stand-in entries: every stand-in answers \"ok\"");
        return script;
    }
    for (auto ext = doc.begin(); ext != doc.end(); ++ext) {
        if (!ext->is_object()) {
            log::error(LOG, fileName + ": \"" + ext.key() + "\" is not an object of operations; skipped");
            continue;
        }
        for (auto op = ext->begin(); op != ext->end(); ++op) {
            const std::string where = fileName + ": \"" + ext.key() + "." + op.key() + "\"";
            if (op->is_number()) {
                script.setNumber(ext.key(), op.key(), op->get<double>());
                continue;
            }
            // A single text becomes a list of one, so both forms share the loop below. An empty
            // list or another type leaves `items` empty and ends in the general message.
            std::vector<nlohmann::json> items;
            if (op->is_string())
                items.push_back(*op);
            else if (op->is_array() && !op->empty())
                items.assign(op->begin(), op->end());
            std::vector<StandinOutcome> outcomes;
            std::string error;
            for (const auto& item : items) {
                std::optional<StandinOutcome> o;
                if (item.is_string()) o = StandinOutcome::parse(item.get<std::string>(), &error);
                else error = "an outcome must be a text";
                if (!o) {
                    // One bad item drops the whole list: leaving out just that item would shift
                    // the outcomes of the calls after it.
                    outcomes.clear();
                    break;
                }
                outcomes.push_back(*o);
            }
            if (outcomes.empty()) {
                log::error(LOG, where + " is skipped: " + (error.empty() ? "not an outcome, a list of them or a number" : error));
                continue;
            }
            script.set(ext.key(), op.key(), std::move(outcomes));
        }
    }
    return script;
}

// Replaces the earlier list and starts again at its first outcome.
void StandinScript::set(std::string_view extension, std::string_view operation, std::vector<StandinOutcome> outcomes) {
    Entry& e = _entries[key(extension, operation)];
    e.outcomes = std::move(outcomes);
    e.used = 0;
}

// Throws where parse() logs and skips, so a mistyped outcome set from code shows at once.
void StandinScript::set(std::string_view extension, std::string_view operation, std::string_view outcome) {
    std::string error;
    auto o = StandinOutcome::parse(outcome, &error);
    if (!o) throw std::invalid_argument(error);
    set(extension, operation, std::vector<StandinOutcome>{*o});
}

void StandinScript::setNumber(std::string_view extension, std::string_view k, double value) {
    _numbers[key(extension, k)] = value;
}

StandinOutcome StandinScript::next(std::string_view extension, std::string_view operation) {
    auto it = _entries.find(key(extension, operation));
    // The empty check also protects the `size() - 1` below, which would wrap around for an empty
    // list.
    if (it == _entries.end() || it->second.outcomes.empty()) return {};
    Entry& e = it->second;
    // For ["fail:card declined", "ok"] the calls use index 0, then 1, then min(2, 1) = 1 from
    // there on.
    const size_t i = std::min(e.used, e.outcomes.size() - 1);
    ++e.used;
    return e.outcomes[i];
}

// Numbers have their own map, so a setting is not seen by next(), and reading it uses nothing up.
double StandinScript::number(std::string_view extension, std::string_view k, double fallback) const {
    auto it = _numbers.find(key(extension, k));
    return it == _numbers.end() ? fallback : it->second;
}

}  // namespace platform::native
