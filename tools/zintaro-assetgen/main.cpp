// zintaro-assetgen: draws the art, fonts and boot images of both texture sets
// and synthesises the sounds, deterministically, into a package folder.
//
//   zintaro-assetgen --out PACKAGE_DIR --strings LOCALE_DIR
//   zintaro-assetgen --contact-sheet FILE [--set 1|2] --strings LOCALE_DIR
#include "Atlas.h"
#include "ContactSheet.h"
#include "Fonts.h"
#include "Regions.h"
#include "SingleImages.h"
#include "Sounds.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Every character the string tables use (the two characters backslash and n
// stand for a line break there).
std::set<char32_t> tableCharacters(const std::string& localeDir) {
  // Decodes the tables by hand, since the caller needs code points and the parser hands back UTF-8
  // bytes. An empty folder name returns an empty set, so --strings can be left out.
  std::set<char32_t> out;
  if (localeDir.empty()) return out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(localeDir)) {
    const fs::path f = e.path() / "strings.xml";
    // Subfolders without a strings.xml are passed over silently.
    if (fs::exists(f)) files.push_back(f);
  }
  // Directory iteration has no fixed order; sorting means that with several broken tables the same
  // one is reported on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(f.c_str());
    if (!r) throw std::runtime_error(f.string() + ": " + r.description());
    for (pugi::xml_node s : doc.document_element().children()) {
      const std::string t = s.text().get();
      // The lead byte gives the length of the sequence and the top bits of the character, and each
      // following byte adds six bits. The bytes C3 A9, for example: C3 >> 5 is 6, so n = 2 and cp
      // = 3, then (3 << 6) | 0x29 = 0xE9.
      for (std::size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        char32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        // The bound on i + k keeps a sequence cut short by the end of the text from being read
        // past it.
        for (int k = 1; k < n && i + k < t.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        i += n;
        // Control characters, such as real line breaks and tabs inside the XML, get no glyph.
        if (cp >= 32) out.insert(cp);
      }
    }
  }
  return out;
}

// Renders the regions on several threads. The results stand in the order of defs whichever thread
// finishes first, because each image goes to the index of its definition.
std::vector<NamedImage> renderAll(const std::vector<RegionDef>& defs, int scale) {
  std::vector<NamedImage> out(defs.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  // hardware_concurrency may answer 0 when it can't tell, so at least one worker is forced.
  const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < n; ++w) {
    workers.emplace_back([&] {
      // The atomic next++ hands each index to one worker only, and out already has its full size,
      // so the writes need no lock.
      for (std::size_t i; (i = next++) < defs.size();) out[i] = {defs[i].name, renderRegion(defs[i], scale)};
    });
  }
  for (auto& t : workers) t.join();
  return out;
}

// The font glyphs share the game atlas with the art and must stay behind it: contactSheet splits
// the list at glyphStart.
struct SetOutput {
  std::vector<NamedImage> game, background;
  std::vector<FontFace> faces;
  std::size_t glyphStart = 0;  // game[glyphStart..] are font glyphs
};

SetOutput buildSet(int scale, const std::set<char32_t>& chars) {
  std::vector<RegionDef> gameDefs, bgDefs;
  addBoardRegions(gameDefs);
  addHudRegions(gameDefs);
  addScreenRegions(gameDefs);
  addEffectRegions(gameDefs);
  addParticleRegions(gameDefs);
  addBackgroundRegions(bgDefs);
  SetOutput out;
  std::vector<RenderedGlyph> glyphs;
  // The font thread writes only out.faces and glyphs, while this thread fills out.game and
  // out.background, so neither waits for the other until the join.
  std::thread fonts([&] { buildFonts(chars, scale, out.faces, glyphs); });
  out.game = renderAll(gameDefs, scale);
  out.background = renderAll(bgDefs, scale);
  fonts.join();
  // Must be taken after the art is in place and before the first glyph is appended.
  out.glyphStart = out.game.size();
  for (RenderedGlyph& g : glyphs) out.game.push_back({g.region, std::move(g.image)});
  return out;
}

void writeText(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  // Binary mode keeps line ends the same on every platform.
  std::ofstream f(p, std::ios::binary);
  f << s;
  // A stream that failed to open stays failed through the write, so this one check catches that as
  // well.
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

// The sections hold pointers into set, which therefore has to stay alive and unchanged until
// writeContactSheet returns.
void contactSheet(const std::string& file, int scale, const SetOutput& set) {
  std::vector<SheetSection> sections;
  SheetSection art{"game-atlas (texture set " + std::to_string(scale) + ")", {}, false};
  for (std::size_t i = 0; i < set.glyphStart; ++i) art.items.push_back(&set.game[i]);
  // Sorts the pointers only; the order of set.game, which glyphStart depends on, is untouched.
  std::sort(art.items.begin(), art.items.end(), [](auto* a, auto* b) { return a->name < b->name; });
  sections.push_back(art);
  SheetSection bg{"background-atlas", {}, false};
  for (const NamedImage& n : set.background) bg.items.push_back(&n);
  sections.push_back(bg);
  for (const FontFace& f : set.faces) {
    SheetSection s{"font " + f.face + " (regions " + f.face + "_<code>)", {}, true};
    // A glyph belongs to the face if its name is the face, an underscore and a rest without a
    // further underscore. For a face "big", "big_65" matches but "big_bold_65" does not, as that
    // belongs to a face "big_bold".
    for (std::size_t i = set.glyphStart; i < set.game.size(); ++i)
      if (set.game[i].name.rfind(f.face + "_", 0) == 0 &&
          set.game[i].name.find('_', f.face.size() + 1) == std::string::npos)
        s.items.push_back(&set.game[i]);
    sections.push_back(s);
  }
  writeContactSheet(file, sections, 96);
}

int usage() {
  std::cerr << "usage: zintaro-assetgen --out PACKAGE_DIR [--strings LOCALE_DIR]\n"
               "       zintaro-assetgen --contact-sheet FILE [--set 1|2] [--strings LOCALE_DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Pixman picks SIMD compositing paths by CPU; the plain C paths give the
  // same pixels on every machine.
  setenv("PIXMAN_DISABLE",
         "mmx sse2 ssse3 avx2 arm-simd arm-neon arm-iwmmxt mips-dspr2 vmx loongson-mmi rvv wasm-simd", 1);
  std::string out, strings, sheet;
  int sheetSet = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Each option takes a value, so an argument in last place is an error whatever it says.
    if (i + 1 >= argc) return usage();
    if (a == "--out") out = argv[++i];
    else if (a == "--strings") strings = argv[++i];
    else if (a == "--contact-sheet") sheet = argv[++i];
    else if (a == "--set") sheetSet = std::atoi(argv[++i]);
    else return usage();
  }
  if (out.empty() && sheet.empty()) return usage();
  // atoi gives 0 for text that is no number, which is turned away here too.
  if (sheetSet != 1 && sheetSet != 2) return usage();
  try {
    const auto started = std::chrono::steady_clock::now();
    const std::set<char32_t> chars = tableCharacters(strings);
    // A sheet without --out builds just the chosen set and writes no package.
    if (!sheet.empty() && out.empty()) {
      contactSheet(sheet, sheetSet, buildSet(sheetSet, chars));
      return 0;
    }
    // The sounds and the two texture sets are independent: make them side by side.
    auto writeSet = [&](int scale) {
      const SetOutput set = buildSet(scale, chars);
      const std::string r = std::to_string(scale) + "x";
      const fs::path textures = fs::path(out) / "assets" / "textures" / r;
      const int maxSide = scale == 1 ? 2048 : 4096;
      // The packed game atlas is kept because the font files below need the place of each glyph in
      // it; they can't be written before packing.
      const PackedAtlas game = packAtlas("game-atlas", set.game, maxSide);
      writeAtlas(textures.string(), "game-atlas", game);
      writeAtlas(textures.string(), "background-atlas", packAtlas("background-atlas", set.background, maxSide));
      for (const FontFace& f : set.faces)
        writeText(fs::path(out) / "assets" / "config" / "fonts" / r / (f.face + ".xml"),
                  fontXml(f, scale, game.rects, game.width, game.height));
      writePowerupImages((textures / "powerups").string(), scale);
      writeBootImages((textures / "boot").string(), scale);
      // When both outputs are asked for, the sheet reuses the set already built here.
      if (!sheet.empty() && scale == sheetSet) contactSheet(sheet, scale, set);
    };
    std::vector<std::function<void()>> jobs = {[&] { writeSounds(out); }, [&] { writeSet(1); },
                                               [&] { writeSet(2); }};
    // One slot per job, so the threads store their failures without a lock. An exception leaving a
    // thread's function would end the program, hence the catch inside each thread and the rethrow
    // after the joins.
    std::vector<std::exception_ptr> failures(jobs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      // i is captured by value because the loop changes it while the threads run.
      threads.emplace_back([&, i] {
        try {
          jobs[i]();
        } catch (...) {
          failures[i] = std::current_exception();
        }
      });
    }
    for (auto& t : threads) t.join();
    // With several failures the first in job order is reported: sounds, then set 1, then set 2.
    for (const auto& f : failures)
      if (f) std::rethrow_exception(f);
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("zintaro-assetgen: package assets written to %s in %.1f s\n", out.c_str(), secs);
  } catch (const std::exception& e) {
    std::cerr << "zintaro-assetgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
