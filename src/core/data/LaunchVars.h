#pragma once
#include <map>

#include "core/data/ILaunchVars.h"

namespace core::data {

// The app's one view of its launch parameters. A parameter "params" may carry
// pairs name=value separated by commas; they override launch parameters of the
// same names (a pair with an empty value does not).
class LaunchVars final : public ILaunchVars {
public:
    void initialize(const LaunchParameters& parameters) override;
    std::optional<std::string> getData(const std::string& name) override;
    void overWriteUndefinedVar(const std::string& name, const std::string& value) override;
    void setData(const std::string& name, const std::string& value) override;
    // One line "   launch var : NAME  =  VALUE\n" per launch parameter.
    std::string toString() const override;
    // Forgets the runtime's table.
    void destroy();

private:
    LaunchParameters _stage;
    std::map<std::string, std::string> _dict;
};

}  // namespace core::data
