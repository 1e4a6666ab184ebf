/*
 * Checks the table of call names that requests are built from. The first test walks both lists of
 * names and holds them to their form: paths have two or three segments, each starting with a
 * capital letter, plain names have no slash, and no name occurs twice across the two lists. The
 * second test pins single constants to their exact text, so that a changed spelling shows up here
 * and not as a call to the wrong address.
 */
#include "core/networking/NetworkCallTypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

using core::networking::NetworkCallTypes;

TEST(WebServiceCatalogue, PathsAndPlainNamesKeepTheirForm) {
    // Shared by both loops, so a plain name that equals a path fails just like a path listed
    // twice.
    std::set<std::string_view> all;
    std::set<std::string> resources;
    for (std::string_view path : NetworkCallTypes::SERVICE_PATHS) {
        EXPECT_TRUE(all.insert(path).second) << "repeated " << path;
        size_t segments = 1;
        size_t from = 0;
        // Each slash closes one segment, whose first letter is checked at from. For
        // "User/SaldorData/Save" the loop checks positions 0 and 5 and leaves from at 16 with
        // three segments counted; the last segment is checked after the loop.
        for (size_t at = path.find('/'); at != std::string_view::npos; at = path.find('/', at + 1)) {
            // The cast is needed because std::isupper has undefined behaviour for negative values,
            // which a plain char can hold.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(path[from]))) << path;
            if (segments == 1) resources.emplace(path.substr(0, at));
            ++segments;
            from = at + 1;
        }
        // A path without a slash leaves the count at 1 and fails here.
        EXPECT_TRUE(segments == 2 || segments == 3) << path;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(path[from]))) << path;
    }
    for (std::string_view name : NetworkCallTypes::PLAIN_NAMES) {
        EXPECT_TRUE(all.insert(name).second) << "repeated " << name;
        EXPECT_EQ(name.find('/'), std::string_view::npos) << name;
    }
    EXPECT_TRUE(resources.count("UniversalLeaderboard") && resources.count("ABTest") && resources.count("Security"));
}

TEST(WebServiceCatalogue, NamedConstantsHoldTheirPaths) {
    struct Case {
        const char* constant;
        const char* path;
    };
    // The constants' names do not follow from their paths: GET_USER_INFO and PURCHASE_ITEM are
    // plain names, and LOAD_GAME_DATA stands for a Get. The pairs therefore have to be written
    // out.
    for (const Case& c : std::vector<Case>{{NetworkCallTypes::BATCH_CALL, "Misc/BatchExecute"},
                                           {NetworkCallTypes::GET_SERVER_TIME_MS, "Misc/GetServerTime"},
                                           {NetworkCallTypes::GET_TRANSACTION_UNIQ_ID, "Security/TransactionUniqIdGet"},
                                           {NetworkCallTypes::GET_USER_INFO, "GetUserInfo"},
                                           {NetworkCallTypes::LOAD_GAME_DATA, "GameData/Get"},
                                           {NetworkCallTypes::LIST_GAME_DATA_BY_KEYS, "GameData/GetList"},
                                           {NetworkCallTypes::PURCHASE_ITEM, "purchaseItem"},
                                           {NetworkCallTypes::SAVE_USER_SALDOR_DATA, "User/SaldorData/Save"},
                                           {NetworkCallTypes::LIST_USER_SALDOR_DATA_BY_KEYS, "User/SaldorData/GetList"},
                                           {NetworkCallTypes::GET_INVENTORY, "User/Inventory/GetAll"},
                                           {NetworkCallTypes::GET_INVENTORY_BY_CATEGORY_KEY, "User/Inventory/GetCategory"},
                                           {NetworkCallTypes::SAVE_INVENTORY_BY_LIST, "User/Inventory/SaveList"},
                                           {NetworkCallTypes::STORE_BUY, "Store/Buy"},
                                           {NetworkCallTypes::STORE_GET_FREE, "Store/GetFree"},
                                           {NetworkCallTypes::GET_PURCHASABLE_UNIT_BY_KEY, "PurchasableUnit/Get"},
                                           {NetworkCallTypes::GET_PURCHASABLE_UNITS_BY_KEYS, "PurchasableUnit/GetList"},
                                           {NetworkCallTypes::GET_PURCHASABLE_UNITS_BY_CATEGORY, "PurchasableUnit/GetListByCategoryKey"},
                                           {NetworkCallTypes::UNIVERSAL_LEADERBOARD_GET_PAGE, "UniversalLeaderboard/GetPage"},
                                           {NetworkCallTypes::UNIVERSAL_LEADERBOARD_POINTS_SAVE, "UniversalLeaderboard/SavePoints"}})
        EXPECT_STREQ(c.constant, c.path);
}
