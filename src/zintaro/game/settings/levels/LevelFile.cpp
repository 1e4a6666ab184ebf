/*
 * Turns level XML into a list of LevelParams or one error text. load reads the whole file and
 * hands it to parse, which finds the level list, builds each level in turn and stops at the first
 * fault. A caller checks ok() before using the levels.
 */
#include "zintaro/game/settings/levels/LevelFile.h"

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

namespace zintaro::game::settings::levels {

LevelFile::Result LevelFile::parse(std::string_view text, std::string_view fileName) {
    Result result;
    const std::string file(fileName);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        result.error = file + ": not a readable XML document: " + parsed.description() + " at offset " +
                       std::to_string(parsed.offset);
        return result;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node holder;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            holder = c;
            break;
        }
    }
    if (!holder) {
        result.error = file + ": missing required element: the root holds no level list";
        return result;
    }
    int index = 0;
    for (pugi::xml_node level = holder.first_child(); level; level = level.next_sibling()) {
        // Stray text between levels is skipped before the index moves, so index equals the level's
        // position in result.levels.
        if (level.type() != pugi::node_element) continue;
        auto params = std::make_unique<LevelParams>();
        std::string fault = params->initializeFromXml(level);
        if (!fault.empty()) {
            // Levels already built are dropped, so a failed result holds no partial list: a fault
            // in level 3 discards levels 0 to 2.
            result.levels.clear();
            result.error = file + ": level " + std::to_string(index) + ": " + fault;
            return result;
        }
        result.levels.push_back(std::move(params));
        ++index;
    }
    if (result.levels.empty()) result.error = file + ": missing required element: the level list holds no level";
    return result;
}

LevelFile::Result LevelFile::load(const std::string& path) {
    // Binary mode passes the bytes on without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result r;
        r.error = path + ": cannot be opened";
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

}  // namespace zintaro::game::settings::levels
