/*
 * Offers each kind as one shared object, built on the first call of its accessor and returned by
 * reference from then on, so two kinds can be told apart by address or by text.
 */
#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// A closed enumeration (code 0): the kind of a viral request or response.
class ViralType final : public EnumBase {
public:
    // No code is passed, so EnumBase's default of 0 applies to every member here and toInt()
    // cannot tell them apart.
    static const ViralType& Invite() { static const ViralType m("Invite"); return m; }
    static const ViralType& Gift() { static const ViralType m("Gift"); return m; }
    static const ViralType& AskGift() { static const ViralType m("AskGift"); return m; }
    static const ViralType& Post() { static const ViralType m("Post"); return m; }
    static const ViralType& Message() { static const ViralType m("Message"); return m; }
    static const ViralType& Request() { static const ViralType m("Request"); return m; }
    // An ordinary member with the text "Count"; it does not hold the number of members.
    static const ViralType& Count() { static const ViralType m("Count"); return m; }
    static const ViralType& News() { static const ViralType m("News"); return m; }
    static const ViralType& Ticker() { static const ViralType m("Ticker"); return m; }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model
