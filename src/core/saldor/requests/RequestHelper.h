#pragma once
#include <optional>
#include <string>

#include "core/saldor/entities/InventoryItemEntity.h"
#include "core/saldor/entities/InventoryPackEntity.h"
#include "platform/data/Value.h"

namespace core::saldor::requests {

// Readers of the hosting page's answers and store records.
class RequestHelper {
public:
    // "key=value" pairs joined by "&" as a map (a pair's value is the text
    // between its first and second "="; a pair without "=" maps to null; a
    // repeated key takes the later value); null for none.
    static platform::data::Value parseServerMessage(const std::optional<std::string>& text);
    // Percent-decodes the text and parses it as JSON; null for none or for
    // text that is not JSON.
    static platform::data::Value parseCallBack(const std::optional<std::string>& text);
    // A pack from the page's JSON: "key", "imageUrl" (into imgUrl), "category",
    // "description", "price", "sale" and "catalogItem". An image URL with an
    // "http" or "https" scheme stays as it is; any other non-empty one gets
    // "https:" in front, so "//host/a.png" is fetched over TLS.
    static entities::InventoryPackEntity fetchInventoryPack(const platform::data::Value& object);
    // An item from "key", "category", "imgUrl", "quantity" and "description".
    static entities::InventoryItemEntity fetchInventoryItem(const platform::data::Value& object);

    // The text between the first and second "=" of a data answer (its payload).
    static std::optional<std::string> payloadOf(const std::optional<std::string>& message);
    // The first argument of a page call as text, none when absent or null.
    static std::optional<std::string> messageOf(const platform::data::List& args);
    // A number, or a text that begins with one, as an int: the fraction cut
    // off and the value held within the int range; 0 otherwise.
    static int intOf(const platform::data::Value& v);
    // The image URL as fetchInventoryPack stores it.
    static std::string imageUrlOf(const std::string& url);
};

}  // namespace core::saldor::requests
