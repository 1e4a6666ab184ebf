#pragma once
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "zintaro/utils/GameRandom.h"
#include "zintaro/utils/IRandomSource.h"

namespace testsupport {

// A rule stream that answers from a script, then a fixed value; counts draws.
class ScriptedRandom : public zintaro::utils::IRandomSource {
public:
    ScriptedRandom(std::initializer_list<double> script = {}, double after = 0.0) : _script(script), _after(after) {}
    double next01() override {
        ++_draws;
        if (_next < _script.size()) return _script[_next++];
        return _after;
    }
    void push(double v) { _script.push_back(v); }
    void setAfter(double v) { _after = v; }
    size_t draws() const { return _draws; }
    size_t remaining() const { return _script.size() - _next; }

private:
    std::vector<double> _script;
    size_t _next = 0;
    double _after;
    size_t _draws = 0;
};

// Installs a source as the rule stream for the scope of a test.
class RulesRandomScope {
public:
    explicit RulesRandomScope(zintaro::utils::IRandomSource& s) { zintaro::utils::GameRandom::setRules(&s); }
    ~RulesRandomScope() { zintaro::utils::GameRandom::setRules(nullptr); }
    RulesRandomScope(const RulesRandomScope&) = delete;
    RulesRandomScope& operator=(const RulesRandomScope&) = delete;
};

}  // namespace testsupport
