#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::native {

// How a desktop stand-in answers one operation:
//   "ok"           done, answered on the next loop turn;
//   "fail:<text>"  not done, answered with the error text on the next turn;
//   "delay:<ms>"   done, answered after that many milliseconds;
//   "never"        done, but the answer is lost;
//   "duplicate"    done, answered twice;
//   "cancel"       not done: the player backed out.
struct StandinOutcome {
    enum class Kind { Ok, Fail, Delay, Never, Duplicate, Cancel };

    Kind kind = Kind::Ok;
    std::string text;     // Fail: the error text
    int64_t delayMs = 0;  // Delay: the wait

    // Nothing (and *error says why) for a text that names no outcome.
    static std::optional<StandinOutcome> parse(std::string_view text, std::string* error = nullptr);
    std::string toString() const;

    // The operation is carried out (its answer may still be late, doubled or lost).
    bool performed() const { return kind != Kind::Fail && kind != Kind::Cancel; }
    // Why an operation that was not performed failed: "canceled", else the error text.
    std::string failure() const { return kind == Kind::Cancel ? "canceled" : text; }
    bool operator==(const StandinOutcome& o) const = default;
};

}  // namespace platform::native
