/*
 * Formats the longer analytics calls as single text lines and appends them to `calls`, where the
 * prefix filter finds them again. Optional texts that are absent are written as "null", and
 * parameters left unnamed in a signature do not reach the line.
 */
#include "support/RecordingAnalyticManager.h"

#include <sstream>

namespace testsupport {

// rfind with start 0 can match only at the very beginning, so a name in the middle of a line does
// not count. An empty prefix returns every line. End the prefix with a space to keep "purchase "
// apart from longer names.
std::vector<std::string> RecordingAnalyticManager::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

RecordingAnalyticManager::Action RecordingAnalyticManager::pageView(const std::string& pageName, Text, int32_t stepNumber,
                                                                    Payload payload, int32_t) {
    // The page name comes first after the verb, so "pageView NAME " as a prefix picks out one
    // page.
    calls.push_back("pageView " + pageName + " " + std::to_string(stepNumber) + " " + payload.dump());
    return nullptr;
}

RecordingAnalyticManager::Action RecordingAnalyticManager::beginGamePlay(const std::string& id, const std::string& level,
                                                                         bool isReplay, Text mode, Text, Payload, int32_t) {
    calls.push_back("beginGamePlay " + id + " " + level + " " + (isReplay ? "true" : "false") + " " + mode.value_or("null"));
    return nullptr;
}

RecordingAnalyticManager::Action RecordingAnalyticManager::pauseGamePlay(const std::string& id, const std::string& level,
                                                                         double score, Payload, int32_t) {
    // The stream writes a score of 1500 as "1500", where std::to_string would give "1500.000000".
    // It keeps six significant digits by default, so 1234567 becomes "1.23457e+06".
    std::ostringstream s;
    s << "pauseGamePlay " << id << " " << level << " " << score;
    calls.push_back(s.str());
    return nullptr;
}

RecordingAnalyticManager::Action RecordingAnalyticManager::resumeGamePlay(const std::string& id, const std::string& level,
                                                                          Text mode, Text, Payload, int32_t) {
    calls.push_back("resumeGamePlay " + id + " " + level + " " + mode.value_or("null"));
    return nullptr;
}

RecordingAnalyticManager::Action RecordingAnalyticManager::endGamePlay(
    const std::string& id, const std::string& level, double score,
    const tavrin::analytics::sdk::impl::model::EndState& endState, Payload payload, int32_t) {
    std::ostringstream s;
    // The score follows the stream's default format here too, so it reads the same as in the pause
    // line.
    s << "endGamePlay " << id << " " << level << " " << score << " " << endState.toString() << " " << payload.dump();
    calls.push_back(s.str());
    return nullptr;
}

RecordingAnalyticManager::Action RecordingAnalyticManager::purchase(
    std::shared_ptr<tavrin::analytics::sdk::impl::model::TransactionInfo> t,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::ItemInfo> i,
    std::shared_ptr<tavrin::analytics::sdk::impl::model::PriceInfo> p, Text, Payload, int32_t) {
    std::ostringstream s;
    // Only the transaction's result may be null; the transaction, item and price are dereferenced
    // unchecked and must be given. The bars separate the three groups.
    s << "purchase " << t->id() << " " << t->provider() << " " << (t->result() ? t->result()->toString() : "null") << " | "
      << i->key() << " " << i->name() << " " << i->type() << " " << i->quantity() << " | " << p->price() << " "
      << p->amount() << " " << p->taxAmount() << " " << p->currencyCode();
    calls.push_back(s.str());
    return nullptr;
}

}  // namespace testsupport
