// The generated package assets: run the generator, then read back what it
// wrote (atlases, texture containers, fonts, sounds) together with the
// hand-written string tables, and check them against the asset manifest.
#include <gtest/gtest.h>
#include <png.h>
#include <pugixml.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// PACKAGE is the built package that most tests read back, while LOCALES is the string table folder
// in the source tree that runGenerator passes to the generator.
const fs::path PACKAGE = ZINTARO_PACKAGE_DIR;
const fs::path GENERATOR = fs::path(ZINTARO_BINARY_DIR) / "tools" / "zintaro-assetgen" / "zintaro-assetgen";
const fs::path LOCALES = fs::path(ZINTARO_SOURCE_DIR) / "package" / "assets" / "data" / "locale";
const std::vector<std::string> LOCALE_NAMES = {"en-US", "de-DE", "es-ES", "fr-FR", "it-IT"};
// Each face name does triple duty: it is the stem of the font's XML file, the value of its face
// attribute, and the prefix of its glyph regions in the game atlas.
const std::vector<std::string> FONT_FACES = {"berlin-sans-demi",       "berlin-sans-demi-small",
                                             "berlin-sans-demi-white", "berlin-sans-demi-yellow",
                                             "level-numbers-white",    "level-numbers-yellow"};

// Builds the region names that both texture sets have to hold. Numbered families come from loops
// with inclusive bounds, the rest from a literal list; lookups are by exact name, so spelling and
// case matter.
std::vector<std::string> manifestRegions() {
  std::vector<std::string> r;
  for (int c = 0; c <= 6; ++c) r.push_back("tile" + std::to_string(c) + "_1");
  for (int s = 1; s <= 6; ++s) r.push_back("destructibleTile" + std::to_string(s));
  for (int s = 1; s <= 3; ++s) r.push_back("baddieTile" + std::to_string(s));
  // The suffix doubles instead of counting up: 1, 2, 4 and so on to 128, which makes eight names.
  for (int b = 1; b <= 128; b *= 2) r.push_back("tilePowerupIcon_" + std::to_string(b));
  for (const char* c : {"blue", "green", "yellow", "purple", "red", "orange", "white"})
    r.push_back(std::string("colorback_") + c);
  for (int z = 0; z <= 4; ++z) {
    r.push_back("levelButton" + std::to_string(z));
    r.push_back("levelButton" + std::to_string(z) + "_over");
    r.push_back("levelButtonLocked_lock" + std::to_string(z));
  }
  for (int i = 0; i <= 2; ++i) r.push_back("heartEffectIcon" + std::to_string(i));
  for (const char* n :
       {"tileCage", "tileHighlight", "magicGemTile1", "magicGemTile2", "glassSpace1", "glassSpace2",
        "blackHoleInvisible", "blackHoleActive", "whiteSquare32", "powerup-arrow", "moves_back",
        "powerupMeter_glow", "powerup-back", "powerup-top-notch", "goal_back", "check_state", "goal_faild_back",
        "bar_back", "xp_barfull", "grey_star", "star", "settings_up", "settings_hover", "calloutArrow",
        "narrator_arrowFromTilesToPowerupMeter", "gameLogo", "play_button_up", "play_button_over",
        "button_sign_in", "button_sign_in_up", "pin_wheel", "levelButtonLocked_back", "star_big", "star_small",
        "arrow_enable_left", "arrow_enable_over_left", "arrow_enable", "arrow_enable_over", "scroll_selected",
        "scroll_down", "button_achievement", "button_achievement_up", "back_small", "back_mid", "back_large",
        "up_right_corner", "button_orange", "orange_hover", "button_purple", "purple_hover", "greenbutton",
        "greenbutton_hover", "star_disabled", "star_enabled", "paybutton", "paybutton_hover", "endGameButton",
        "endGameButton_hover", "currencyIcon", "adAvailableIcon", "rateGame", "login_normal", "login_hover",
        "buyLivesButton_up", "buyLivesButton_down", "buyCoinsButton_up", "buyCoinsButton_down",
        "watchAdForCoinsButton_up", "watchAdForCoinsButton_down", "mostPopularSticker", "bestValueSticker",
        "buy_coins_back", "add_currency_btn", "add_currency_btn_over", "adAvailableButtonLarge_up",
        "adAvailableButtonLarge_down", "adAvailableButtonSmall_up", "adAvailableButtonSmall_down",
        "livesDisplayCountdownBack", "heartIcon", "livesDisplay_plusButton_up", "livesDisplay_plusButton_down",
        "roundRectWide", "store_moves_back", "menu", "menu_hover", "sound", "sound_hover", "sound_off",
        "sound_off_hover", "resume", "resume_hover", "vibration", "vibration_hover", "vibration_off",
        "vibration_off_hover"})
    r.push_back(n);
  return r;
}

// Prefixes of numbered frames such as party-bomb_00. Membership is tested by prefix alone, so an
// entry must not be the beginning of an unrelated region's name.
const std::vector<std::string> FRAME_SEQUENCES = {"party-bomb",         "boom-1",        "fireball", "liana-grow",
                                                  "liana-machine-idle", "moves-on-fire", "sparks-1"};

// Ids that the table of each locale must define, matched letter for letter, including the spelling
// of fue_leve82_blackhole. The prefix fue_ carries meaning too: those texts must differ from the
// English ones.
const std::vector<std::string> STRING_IDS = {
    "playText", "submitScoreText", "levelSelect", "menu", "next", "replay", "powerupsText", "movesText",
    "goalsText", "levelFailed", "levelCompleted", "finalScore", "left", "playOn", "moves", "noPossibleMoves",
    "goalText", "pausedText", "moreLevelsText", "regularLevelsCompletedText", "activatePowerups",
    "crushAllBaddies", "breakAllCagedTiles", "breakAllGlass", "clearAllImmovable", "clearAllMagicGems",
    "clearAll", "getScore", "fue_level1_clickgroupoftiles", "fue_level1_fillupbar", "fue_level1_awwyeah",
    "fue_level2_fillthisbar", "fue_level2_goal", "fue_level3_funfact", "fue_level4_activateadjacent",
    "fue_level6_usepowerups", "fue_level7_youcancreatecombo", "fue_level7_fillbothbars",
    "fue_level10_breakunderneath", "fue_level14_newpowerup", "fue_level16_doubleglass", "fue_level19_liana",
    "fue_level25_lianamachine", "fue_level33_baddies", "fue_level37_powerup", "fue_level58_caged",
    "fue_level71_magicgem", "fue_level77_slash", "fue_leve82_blackhole", "buyResultHeader", "buyResultFailed",
    "reshuffle", "loginPropositionOnBuyCoins", "continue", "login", "loginPropositionOnIntroPlay", "level",
    "goal"};

// Opens the file at its end so that tellg gives the size, then rewinds and reads it in one go. A
// file that cannot be opened yields an empty vector rather than a failure, so callers have to
// check the size or compare the contents.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary | std::ios::ate);
  std::vector<std::uint8_t> out(f ? static_cast<std::size_t>(f.tellg()) : 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return out;
}

// Assembles four bytes with the lowest first: 01 02 03 04 gives 0x04030201. There is no bounds
// check, so the caller must make sure that at + 3 is inside the vector. The top byte is widened to
// unsigned before the shift because a value of 0x80 or more would not fit a signed int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// All zeros means that the header could not be read.
struct KtxInfo {
  std::uint32_t width = 0, height = 0, levels = 0;
};

// Reads the container header and checks every level's size against the data.
KtxInfo readKtx(const fs::path& p) {
  // The header takes 64 bytes, a 12-byte identifier and thirteen 32-bit fields, and the pixel data
  // follows it.
  const std::vector<std::uint8_t> b = readBytes(p);
  static const std::uint8_t ID[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
  KtxInfo k;
  EXPECT_GE(b.size(), 64u) << p;
  // An EXPECT records a failure but lets the function go on, so this return is what keeps the
  // header reads below inside the data.
  if (b.size() < 64) return k;
  EXPECT_TRUE(std::equal(ID, ID + 12, b.begin())) << p;
  // The endianness mark reads as this value when the file's fields are little-endian, which is the
  // order le32 assumes for everything after it.
  EXPECT_EQ(le32(b, 12), 0x04030201u);
  EXPECT_EQ(le32(b, 16), 0x1401u);  // GL_UNSIGNED_BYTE
  EXPECT_EQ(le32(b, 20), 1u);
  EXPECT_EQ(le32(b, 24), 0x1908u);  // GL_RGBA
  EXPECT_EQ(le32(b, 28), 0x8058u);  // GL_RGBA8
  EXPECT_EQ(le32(b, 32), 0x1908u);
  k.width = le32(b, 36);
  k.height = le32(b, 40);
  // Depth 0, no array elements and one face describe a plain two-dimensional texture.
  EXPECT_EQ(le32(b, 44), 0u);
  EXPECT_EQ(le32(b, 48), 0u);
  EXPECT_EQ(le32(b, 52), 1u);
  k.levels = le32(b, 56);
  // No key/value data may follow the header. That puts the size field of level 0 at offset 64, a
  // position that readPage takes for granted.
  EXPECT_EQ(le32(b, 60), 0u);
  std::size_t at = 64;
  std::uint32_t w = k.width, h = k.height;
  for (std::uint32_t l = 0; l < k.levels; ++l) {
    EXPECT_LE(at + 4, b.size()) << p << " level " << l;
    // Stops at a truncated file, since le32 would otherwise read past the end when the header
    // announces more levels than the data holds.
    if (at + 4 > b.size()) return k;
    const std::uint32_t size = le32(b, at);
    EXPECT_EQ(size, w * h * 4) << p << " level " << l;
    // Steps over the 4-byte size field and the pixels, rounded up to a multiple of four: a size of
    // 5 would advance by 4 + 8. RGBA sizes are multiples of four already, so for them the rounding
    // changes nothing.
    at += 4 + ((size + 3) & ~3u);
    // Each level halves both sides but stops at 1, so 8x2 is followed by 4x1, 2x1 and 1x1.
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  // The walk has to end exactly at the end of the file; leftover bytes mean that the level count
  // or a size is wrong.
  EXPECT_EQ(at, b.size()) << p;
  return k;
}

// A region in pixels of its atlas page. An attribute missing from the XML is stored as -1.
struct Rect {
  int x, y, w, h;
};

struct Atlas {
  std::string imagePath;
  std::map<std::string, Rect> regions;
};

// Parses one atlas description. A file that fails to load is reported and gives an atlas without
// regions, so callers that look up names fail on those as well.
Atlas readAtlas(const fs::path& xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(xml.c_str())) << xml;
  Atlas a;
  pugi::xml_node root = doc.child("TextureAtlas");
  a.imagePath = root.attribute("imagePath").as_string();
  for (pugi::xml_node s : root.children("SubTexture")) {
    const std::string name = s.attribute("name").as_string();
    // Checked before the assignment below, because the map would silently replace the first
    // rectangle of a repeated name.
    EXPECT_EQ(a.regions.count(name), 0u) << name << " twice in " << xml;
    // The default of -1 makes a missing attribute fail the bounds test; with 0, a missing x or y
    // would pass as a valid position.
    a.regions[name] = {s.attribute("x").as_int(-1), s.attribute("y").as_int(-1), s.attribute("width").as_int(-1),
                       s.attribute("height").as_int(-1)};
  }
  return a;
}

fs::path textures(int set) { return PACKAGE / "assets" / "textures" / (std::to_string(set) + "x"); }

// Merges the regions of both atlases of a set by name. The result no longer tells which page a
// rectangle belongs to, so use it for names and sizes, not for reading pixels. If a name were in
// both, the background atlas would win because it is read last.
std::map<std::string, Rect> allRegions(int set) {
  std::map<std::string, Rect> all;
  for (const char* a : {"game-atlas.xml", "background-atlas.xml"}) {
    for (auto& [n, r] : readAtlas(textures(set) / a).regions) all[n] = r;
  }
  return all;
}


// The level-0 pixels of an atlas page (RGBA rows).
struct Page {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Points at the four bytes of one pixel. The coordinates are not checked, so they must lie
  // inside the page.
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Takes level 0 straight from the container without the header checks of readKtx. Any mismatch
// gives a page of width 0, which the caller has to test before it reads pixels.
Page readPage(const fs::path& ktx) {
  const std::vector<std::uint8_t> b = readBytes(ktx);
  Page p;
  // 68 is the 64-byte header plus the size field of level 0, so the pixels start at that offset.
  if (b.size() < 68) return p;
  p.width = static_cast<int>(le32(b, 36));
  p.height = static_cast<int>(le32(b, 40));
  const std::size_t size = le32(b, 64);
  // The size field must agree with the dimensions and fit in the file; otherwise Page::at could
  // reach beyond the copied pixels.
  if (size != static_cast<std::size_t>(p.width) * p.height * 4 || 68 + size > b.size()) return Page{};
  p.rgba.assign(b.begin() + 68, b.begin() + 68 + static_cast<std::ptrdiff_t>(size));
  return p;
}

// Mean absolute difference of two equally sized regions over the colour
// channels (premultiplied by alpha, 0..255); with `shapeOnly` each region's
// luma is first normalised to zero mean and unit spread, so only the pattern
// counts, not the hue or brightness.
double regionDifference(const Page& page, const Rect& a, const Rect& b, bool shapeOnly) {
  // Regions of different size cannot be compared pixel by pixel, so they count as entirely
  // different and exceed each threshold used below.
  if (a.w != b.w || a.h != b.h) return 1e9;
  auto luma = [&](const Rect& r) {
    std::vector<double> v;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const std::uint8_t* p = page.at(r.x + x, r.y + y);
        // Weighting by alpha makes a fully transparent pixel count as 0, whatever colour is stored
        // in it.
        v.push_back((0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) * p[3] / 255.0);
      }
    if (shapeOnly) {
      double mean = 0, var = 0;
      for (double x : v) mean += x;
      mean /= v.size();
      for (double x : v) var += (x - mean) * (x - mean);
      // The tiny addend avoids a division by zero for a region of one flat tone, whose values then
      // all become 0.
      const double sd = std::sqrt(var / v.size()) + 1e-9;
      // Scales the normalised values so that one standard deviation equals 40. Lumas 10 and 30
      // have mean 20 and spread 10 and become -40 and 40; 110 and 130 become the same, so a mere
      // change of brightness gives a difference of 0.
      for (double& x : v) x = (x - mean) / sd * 40;
    }
    return v;
  };
  if (shapeOnly) {
    const auto la = luma(a), lb = luma(b);
    double d = 0;
    for (std::size_t i = 0; i < la.size(); ++i) d += std::fabs(la[i] - lb[i]);
    return d / la.size();
  }
  double d = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      for (int c = 0; c < 4; ++c) {
        const std::uint8_t* p = page.at(a.x + x, a.y + y);
        const std::uint8_t* q = page.at(b.x + x, b.y + y);
        // Colour channels are multiplied by their alpha before the subtraction, while alpha itself
        // is compared as stored. Two fully transparent pixels therefore differ by 0 even if their
        // hidden colours do not match.
        d += std::fabs(double(p[c]) * (c < 3 ? p[3] / 255.0 : 1) - double(q[c]) * (c < 3 ? q[3] / 255.0 : 1));
      }
  return d / (a.w * a.h * 4.0);
}

// Decoded picture as tightly packed RGBA rows, top row first, four bytes per pixel. Width and
// height stay 0 if the file could not be opened as a PNG.
struct PngInfo {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

PngInfo readPng(const fs::path& p) {
  PngInfo out;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, p.c_str())) {
    ADD_FAILURE() << "cannot read " << p;
    return out;
  }
  // Must be set after the header is read and before the buffer is sized: PNG_IMAGE_SIZE depends on
  // the format, and libpng converts grey, palette or RGB files to 8-bit RGBA because of it.
  img.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  // A row stride of 0 asks for rows without padding, which the index arithmetic in the tests
  // relies on.
  EXPECT_TRUE(png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) << p;
  return out;
}

// The characters of a table text as shown: "\n" (backslash, n) is a line break.
std::set<char32_t> shownCharacters(const std::string& text) {
  // Decodes UTF-8 by hand into code points. The text must be valid UTF-8, because continuation
  // bytes are read without checking that they are there.
  std::set<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    // The escape is skipped as a pair. Decoded character by character, it would demand a backslash
    // glyph from the fonts although none is shown.
    if (text.compare(i, 2, "\\n") == 0) {
      i += 2;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length of the sequence. For ü, stored as C3 BC,
    // C3 >> 5 is 6, so it has two bytes.
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    // Keeps the payload bits of the first byte; the loop then appends six bits for each further
    // byte. For C3 BC that is 3, then 3 << 6 | 0x3C = 0xFC, which is U+00FC.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.insert(cp);
    i += n;
  }
  return out;
}

// Loads the table from the built package, not from the source tree, so the tests see what is
// shipped. If an id occurs twice the later text wins, and a file that cannot be loaded is reported
// and gives an empty map.
std::map<std::string, std::string> readTable(const std::string& locale) {
  pugi::xml_document doc;
  const fs::path p = PACKAGE / "assets" / "data" / "locale" / locale / "strings.xml";
  EXPECT_TRUE(doc.load_file(p.c_str(), pugi::parse_default, pugi::encoding_utf8)) << p;
  EXPECT_STREQ(doc.document_element().name(), "Strings");
  std::map<std::string, std::string> out;
  for (pugi::xml_node s : doc.document_element().children("String"))
    out[s.attribute("id").as_string()] = s.text().get();
  return out;
}

// Runs the generator with the given arguments, its error output going to `errors`.
int runWith(const std::vector<std::string>& args, const fs::path& errors) {
  // Starting the program with fork and execv involves no shell, so paths with spaces need no
  // quoting and the exit status is the generator's own.
  const pid_t pid = fork();
  if (pid == 0) {
    // Redirects descriptor 2 in the child alone, leaving the test's own error output untouched.
    // Mode w empties the file first, so it holds the messages of the latest run.
    if (FILE* f = std::fopen(errors.c_str(), "w")) dup2(fileno(f), 2);
    std::vector<char*> argv{const_cast<char*>(GENERATOR.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer. The other entries point into
    // GENERATOR and args, which outlive the call.
    argv.push_back(nullptr);
    execv(GENERATOR.c_str(), argv.data());
    // Reached when execv fails. _exit skips the exit handlers and the flushing of buffers copied
    // from the parent, which could otherwise print test output twice; 127 is the shell's usual
    // status for a command that was not found.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status; -1 keeps it from matching any status the tests
  // expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A complete run into an output folder, with the string tables taken from the source tree. Its
// error output is discarded, so callers judge it by the exit status.
int runGenerator(const fs::path& out) {
  return runWith({"--out", out.string(), "--strings", LOCALES.string()}, "/dev/null");
}

// Keys the files by their path relative to dir, which lets the trees of two output folders be
// matched entry by entry.
std::map<std::string, fs::path> filesUnder(const fs::path& dir) {
  std::map<std::string, fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = e.path();
  return out;
}

}  // namespace

// Guards two properties at once: the generator's output does not vary between runs, and the built
// package matches what the generator writes now. Files that the package holds beyond the generated
// ones are not looked at.
TEST(AssetGenerator, TwoRunsWriteTheSameBytesAsTheBuild) {
  const fs::path base = fs::path(ZINTARO_BINARY_DIR) / "test-scratch" / "assetgen";
  // A failed ASSERT leaves the test before the cleanup at its end, so files of an earlier run may
  // still be here and would distort the comparison.
  fs::remove_all(base);
  ASSERT_EQ(runGenerator(base / "a"), 0);
  ASSERT_EQ(runGenerator(base / "b"), 0);
  const auto a = filesUnder(base / "a"), b = filesUnder(base / "b");
  // Without a lower bound, two runs that wrote nothing would count as equal.
  ASSERT_GT(a.size(), 80u);
  // Equal counts, together with the lookup of each path of a in b, prove that both runs wrote the
  // same set of files.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [rel, path] : a) {
    ASSERT_TRUE(b.count(rel)) << rel;
    const auto bytes = readBytes(path);
    EXPECT_TRUE(bytes == readBytes(b.at(rel))) << rel << " differs between two runs";
    EXPECT_TRUE(bytes == readBytes(PACKAGE / rel)) << rel << " differs from the build's package";
  }
  fs::remove_all(base);
}

// Exit status 2 stands for bad arguments, an unknown option or an option without its value, and 1
// for input that cannot be processed.
TEST(AssetGenerator, RefusesBadArgumentsAndNamesABrokenStringTable) {
  const fs::path base = fs::path(ZINTARO_BINARY_DIR) / "test-scratch" / "assetgen-bad";
  fs::remove_all(base);
  fs::create_directories(base / "locale" / "xx-XX");
  const fs::path errors = base / "errors.txt";
  EXPECT_EQ(runWith({"--bogus", "x"}, errors), 2);
  EXPECT_EQ(runWith({"--out"}, errors), 2);
  {
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before the generator reads it. The closing tag does not match its
    // element, which makes the XML malformed.
    std::ofstream(base / "locale" / "xx-XX" / "strings.xml") << "<Strings><String id=\"a\">broken</Strin>";
  }
  EXPECT_EQ(runWith({"--out", (base / "out").string(), "--strings", (base / "locale").string()}, errors), 1);
  std::ifstream in(errors);
  const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("xx-XX/strings.xml"), std::string::npos) << message;
  // The broken table has to stop the run before any textures folder is created.
  EXPECT_FALSE(fs::exists(base / "out" / "assets" / "textures"));
  fs::remove_all(base);
}

TEST(PackageAssets, EveryManifestRegionExistsInBothTextureSets) {
  for (int set : {1, 2}) {
    const auto regions = allRegions(set);
    for (const std::string& name : manifestRegions()) EXPECT_TRUE(regions.count(name)) << name << " @" << set << "x";
    // The background belongs to its own atlas and must not take up space in the game atlas, hence
    // the check in both directions.
    EXPECT_TRUE(readAtlas(textures(set) / "background-atlas.xml").regions.count("background"));
    EXPECT_FALSE(readAtlas(textures(set) / "game-atlas.xml").regions.count("background"));
    // frame sequences: several frames, equal-length zero-padded names, no
    // region of another sequence under the same prefix
    for (const std::string& prefix : FRAME_SEQUENCES) {
      std::vector<std::string> frames;
      for (const auto& [n, r] : regions)
        if (n.rfind(prefix, 0) == 0) frames.push_back(n);
      // If no frame matches, this fails and the loop below runs zero times, so frames.front() is
      // not called on an empty vector.
      EXPECT_GE(frames.size(), 4u) << prefix;
      for (const std::string& f : frames) {
        EXPECT_EQ(f.size(), frames.front().size()) << f;
        // For party-bomb_00 the rest is _00: an underscore and at least two digits. A longer name
        // under the same prefix, such as party-bomb_big, would fail here.
        const std::string rest = f.substr(prefix.size());
        EXPECT_TRUE(rest.size() >= 3 && rest[0] == '_' &&
                    std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << f;
        EXPECT_EQ(regions.at(f).w, regions.at(frames.front()).w) << f;
      }
    }
    // particle pictures: a non-digit prefix and a number without leading zeros
    int particles = 0;
    for (const auto& [n, r] : regions) {
      if (n.rfind("particle", 0) != 0) continue;
      ++particles;
      const std::size_t digits = n.find_first_of("0123456789");
      // Accepts particle12 and rejects particle07, because its first digit is 0, and particle1a,
      // because something follows the number.
      EXPECT_TRUE(digits != std::string::npos && n[digits] != '0' &&
                  n.find_first_not_of("0123456789", digits) == std::string::npos)
          << n;
    }
    EXPECT_GT(particles, 0);
  }
}

TEST(PackageAssets, AtlasRectanglesLieInsideTheirImagesAndDoubleAtSetTwo) {
  // Sizes from set 1, kept for the comparison with set 2. The loop has to visit set 1 first, or
  // there would be nothing to compare with.
  std::map<std::string, Rect> set1;
  for (int set : {1, 2}) {
    const int maxSide = set == 1 ? 2048 : 4096;
    for (const char* name : {"game-atlas", "background-atlas"}) {
      const Atlas atlas = readAtlas(textures(set) / (std::string(name) + ".xml"));
      // The image name ends in .atf, yet readKtx reads the file's contents as a KTX container; the
      // extension does not tell the format.
      EXPECT_EQ(atlas.imagePath, std::string(name) + ".atf");
      const KtxInfo k = readKtx(textures(set) / atlas.imagePath);
      EXPECT_EQ(k.levels, 1u) << name << " @" << set << "x: level 0 alone, no mip chain";
      EXPECT_LE(k.width, static_cast<unsigned>(maxSide));
      EXPECT_LE(k.height, static_cast<unsigned>(maxSide));
      std::vector<Rect> rects;
      for (const auto& [n, r] : atlas.regions) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= static_cast<int>(k.width) &&
                    r.y + r.h <= static_cast<int>(k.height))
            << n << " outside " << name << " @" << set << "x";
        rects.push_back(r);
        if (set == 1) {
          set1[n] = r;
        } else if (set1.count(n)) {
          EXPECT_EQ(r.w, set1[n].w * 2) << n;
          EXPECT_EQ(r.h, set1[n].h * 2) << n;
        }
      }
      // 2 px apart: no two rectangles grown by 2 overlap
      std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
      for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size() && rects[j].x < rects[i].x + rects[i].w + 2; ++j) {
          const Rect &a = rects[i], &b = rects[j];
          // Fails when the gap is below 2 px on both axes. With one region at x 0 and width 64, a
          // neighbour in the same rows may begin at 66, while one at 65 is reported.
          EXPECT_FALSE(a.x < b.x + b.w + 2 && b.x < a.x + a.w + 2 && a.y < b.y + b.h + 2 && b.y < a.y + a.h + 2)
              << "regions at " << a.x << "," << a.y << " and " << b.x << "," << b.y << " touch";
        }
    }
  }
}

TEST(PackageAssets, FontsCoverEveryCharacterOfTheStringTables) {
  // Union of the characters shown in all five locales, so each text font must serve every language
  // and not just its own share.
  std::set<char32_t> used;
  for (const std::string& loc : LOCALE_NAMES)
    for (const auto& [id, text] : readTable(loc))
      for (char32_t c : shownCharacters(text)) used.insert(c);
  // Proves that the tables were read and accented text was decoded. With an empty set the coverage
  // loop below would pass without checking a thing.
  ASSERT_TRUE(used.count(U'ü') && used.count(U'é') && used.count(U'¡'));
  for (int set : {1, 2}) {
    const auto regions = readAtlas(textures(set) / "game-atlas.xml").regions;
    for (const std::string& face : FONT_FACES) {
      const fs::path p = PACKAGE / "assets" / "config" / "fonts" / (std::to_string(set) + "x") / (face + ".xml");
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_file(p.c_str())) << p;
      pugi::xml_node font = doc.document_element();
      EXPECT_EQ(std::string(font.child("info").attribute("face").as_string()), face);
      EXPECT_GT(font.child("info").attribute("size").as_int(), 0);
      EXPECT_GT(font.child("common").attribute("lineHeight").as_int(), 0);
      std::set<char32_t> described;
      for (pugi::xml_node c : font.child("chars").children("char")) {
        const int id = c.attribute("id").as_int();
        described.insert(static_cast<char32_t>(id));
        // Glyph regions are named by face and decimal code point, so A in berlin-sans-demi is
        // berlin-sans-demi_65.
        const std::string region = face + "_" + std::to_string(id);
        // A glyph of width 0, as a space may be, draws nothing and must not have a region, but it
        // still needs a positive advance to move the pen.
        if (c.attribute("width").as_int() > 0) {
          ASSERT_TRUE(regions.count(region)) << region << " @" << set << "x";
          EXPECT_EQ(regions.at(region).w, c.attribute("width").as_int()) << region;
        } else {
          EXPECT_FALSE(regions.count(region)) << region;
        }
        EXPECT_GT(c.attribute("xadvance").as_int(), 0) << region;
      }
      // The level-number faces have to describe the ten digits and are exempt from the coverage of
      // the string tables.
      if (face.rfind("level-numbers", 0) == 0) {
        for (char32_t d = U'0'; d <= U'9'; ++d) EXPECT_TRUE(described.count(d)) << face << " digit " << char(d);
        continue;
      }
      for (char32_t c : used) {
        EXPECT_TRUE(described.count(c)) << face << " lacks U+" << std::hex << static_cast<unsigned>(c);
        // A space needs a description but no picture; any other character needs both.
        if (c != U' ') {
          EXPECT_TRUE(regions.count(face + "_" + std::to_string(c))) << face << " " << unsigned(c);
        }
      }
    }
  }
}

TEST(PackageAssets, SoundListNamesEverySoundAtItsVolume) {
  // Expected volume by sound id. It also serves as the list of permitted ids.
  const std::map<std::string, double> expected = [] {
    std::map<std::string, double> v;
    for (const char* id :
         {"ButtonClick", "HitDestructibleTile", "HitGlassSpace", "GoalBannerAppear", "GoalBannerDisappear",
          "BaddieGrunt1", "PowerupAdjacent", "PowerupAdjacentOrBombComboSingle", "PowerupAdjacentOrBombComboDouble",
          "PowerupBombExplosion", "PowerupBombTrigger", "PowerupColRow", "PowerupColorClear", "PowerupMeterFilled",
          "TileClick", "TileIced", "TilePreDamage", "TileUncaged", "TileUniced", "subgoalCompleted",
          "BackgroundMusic", "blackHoleCatch", "tileRotationCompleted", "levelCompleteAppear",
          "LevelCompleteFanfare", "bombStartFly"})
      v[id] = 1;
    for (const char* id : {"TileBounce_0", "TileBounce_1", "TileBounce_2", "TileBounce_3", "TilePop1", "TilePop2",
                           "TilePop3", "CoinDrop", "CoinsSpill", "GainStar1", "GainStar2", "GainStar3", "Success",
                           "magicGem"})
      v[id] = 0.5;
    v["PowerupPartyBombExplosion1"] = 0.7;
    v["PowerupWindup"] = 0.2;
    return v;
  }();
  // A duplicate id in the lists above would collapse into one map entry and show up here.
  ASSERT_EQ(expected.size(), 42u);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((PACKAGE / "assets" / "config" / "sounds.xml").c_str()));
  ASSERT_STREQ(doc.document_element().name(), "sounds");
  std::set<std::string> seen;
  for (pugi::xml_node s : doc.document_element().children("sound")) {
    const std::string path = s.attribute("path").as_string();
    std::string id = s.attribute("id").as_string();
    // A sound without an id attribute is known by its file name without the extension, so
    // assets/sounds/TilePop1.mp3 becomes TilePop1.
    if (id.empty()) id = fs::path(path).stem().string();
    ASSERT_TRUE(expected.count(id)) << id;
    EXPECT_TRUE(seen.insert(id).second) << id << " twice";
    EXPECT_EQ(path, "assets/sounds/" + id + ".mp3");
    EXPECT_STREQ(s.attribute("preload").as_string(), "1");
    EXPECT_STREQ(s.attribute("type").as_string(), id == "BackgroundMusic" ? "1" : "0");
    EXPECT_DOUBLE_EQ(s.attribute("volume").as_double(-1), expected.at(id)) << id;
    // MPEG-1 layer III frames from the first byte on; add up their lengths
    const std::vector<std::uint8_t> b = readBytes(PACKAGE / path);
    ASSERT_GT(b.size(), 4u) << path;
    // Bit rates by the header's 4-bit index. Index 0, free format, and 15, not allowed, map to 0
    // and are refused by the check below, as is the reserved sample rate index 3.
    static const int KBPS[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int RATES[4] = {44100, 48000, 32000, 0};
    std::size_t at = 0, frames = 0;
    int rate = 0;
    while (at + 4 <= b.size()) {
      ASSERT_EQ(b[at], 0xFF) << path << " at " << at;
      // Together with the 0xFF before it this requires the sync bits, MPEG-1 and layer III; the
      // mask ignores the lowest bit, which says whether a checksum is present. A tag in front of
      // the first frame fails at offset 0.
      ASSERT_EQ(b[at + 1] & 0xFE, 0xFA) << path << " at " << at;
      const int kbps = KBPS[b[at + 2] >> 4];
      rate = RATES[(b[at + 2] >> 2) & 3];
      ASSERT_TRUE(kbps > 0 && rate > 0) << path;
      // A frame is 144 * bit rate / sample rate bytes, rounded down, plus one if the padding bit
      // is set. A third header byte of 0x90 means 128 kbps at 44100 Hz without padding: 18432000 /
      // 44100 gives 417.
      at += static_cast<std::size_t>(144 * kbps * 1000 / rate + ((b[at + 2] >> 1) & 1));
      ++frames;
    }
    // A cut-off last frame pushes the position beyond the end, and one to three stray bytes leave
    // it short; both fail here.
    EXPECT_EQ(at, b.size()) << path;
    // Each MPEG-1 layer III frame holds 1152 samples, about 0.026 s at 44100 Hz, so the minimum of
    // 0.05 s takes at least two frames. The rate of the last frame is applied to all of them.
    const double seconds = frames * 1152.0 / rate;
    EXPECT_GT(seconds, 0.05) << path;
    if (id == "BackgroundMusic") {
      EXPECT_GE(seconds, 30.0);
    } else {
      EXPECT_LT(seconds, 4.0) << path;
    }
  }
  // Ids were checked to be expected and unique, so reaching 42 means that none is missing.
  EXPECT_EQ(seen.size(), 42u);
  for (const char* f : {"sounds.xml", "assets.xml"}) {
    pugi::xml_document empty;
    ASSERT_TRUE(empty.load_file((PACKAGE / "assetsPlatformSpecific" / "config" / f).c_str())) << f;
    // The platform-specific lists must be well-formed documents whose root has no children, so
    // they add no entries.
    EXPECT_TRUE(empty.document_element().first_child().empty()) << f;
  }
}

TEST(PackageAssets, StringTablesHoldEveryIdWithTheirSpecialCharacters) {
  const auto en = readTable("en-US");
  const std::map<std::string, std::string> known = {
      {"playText", "Play"}, {"levelSelect", "Choose Level"}, {"movesText", "MOVES"}, {"left", "Left"},
      {"goalText", "Goal:"}, {"goalsText", "GOALS"}, {"level", "Level"}, {"levelCompleted", "Level\\nComplete!"},
      {"getScore", "Get score {0}!"}, {"reshuffle", "Shuffling..."}, {"noPossibleMoves", "No more possible moves!"},
      {"next", "Next"}, {"replay", "Replay"}, {"menu", "Menu"}, {"finalScore", "Final Score"},
      {"regularLevelsCompletedText", "Congratulations!\\n You unlocked fancy new levels!"},
      {"buyResultHeader", "Store"}, {"buyResultFailed", "Purchase failed!"},
      {"activatePowerups", "Activate the required Powerups!"}, {"clearAll", "Clear\\neverything!"},
      {"crushAllBaddies", "Break all the Masks!"}, {"clearAllMagicGems", "Clear all the Gems!"},
      {"breakAllCagedTiles", "Free all Caged Tiles!"}, {"breakAllGlass", "Clear all the Ancient Symbols!"},
      {"clearAllImmovable", "Clear all Immovable Tiles!"},
      {"fue_level1_clickgroupoftiles", "TAP a group of tiles\\nto clear it!"},
      {"fue_level1_fillupbar", "Great!\\nFill up the meter\\nwith YELLOW tiles!"},
      {"fue_leve82_blackhole", "Watch out for the black hole! It will steal 2 adjacent tiles every 3 moves!"}};
  for (const auto& [id, text] : known) EXPECT_EQ(en.count(id) ? en.at(id) : "<missing>", text) << id;
  for (const std::string& loc : LOCALE_NAMES) {
    const auto table = readTable(loc);
    for (const std::string& id : STRING_IDS) {
      // en-US comes first in LOCALE_NAMES, so an id absent from the English table ends the test
      // here, before the en.at calls for it below can throw.
      ASSERT_TRUE(table.count(id)) << id << " missing in " << loc;
      const std::string& t = table.at(id);
      EXPECT_FALSE(t.empty()) << id << " " << loc;
      EXPECT_EQ(t.find('\n'), std::string::npos) << id << " " << loc << ": line breaks are written as \\n";
      // A translation must have the {0} placeholder exactly when the English text has it, or the
      // inserted value would be lost or appear where none is expected.
      EXPECT_EQ(t.find("{0}") != std::string::npos, en.at(id).find("{0}") != std::string::npos) << id << " " << loc;
      EXPECT_EQ(std::count(t.begin(), t.end(), '%'), std::count(en.at(id).begin(), en.at(id).end(), '%'))
          << id << " " << loc;
      // The tutorial texts are whole phrases that must not equal the English ones. Short words are
      // exempt, since a word like Menu can be the same in two languages.
      if (loc != "en-US" && id.rfind("fue_", 0) == 0) {
        EXPECT_NE(t, en.at(id)) << id << " untranslated in " << loc;
      }
    }
  }
  EXPECT_EQ(readTable("fr-FR").at("level"), "Niveau:");
}

TEST(PackageAssets, PowerupBarsMaskGuideAndBootImages) {
  // Picture sizes of set 1 by file name, filled in the first pass and compared in the second, so
  // set 1 must be visited first.
  std::map<std::string, std::pair<int, int>> sizes1;
  for (int set : {1, 2}) {
    std::vector<fs::path> files;
    for (const char* c : {"green", "yellow", "blue", "red", "purple", "orange", "white", "mask"})
      files.push_back(textures(set) / "powerups" / (std::string("powerup-bar-") + c + ".png"));
    files.push_back(textures(set) / "powerups" / "powerup-sparkle-guide.png");
    for (const char* b : {"boot-background.png", "progress-back.png", "progress-fill.png"})
      files.push_back(textures(set) / "boot" / b);
    for (const fs::path& f : files) {
      const PngInfo png = readPng(f);
      EXPECT_GT(png.width, 0) << f;
      const std::string key = f.filename().string();
      if (set == 1) {
        sizes1[key] = {png.width, png.height};
      } else {
        EXPECT_EQ(png.width, sizes1[key].first * 2) << f;
        EXPECT_EQ(png.height, sizes1[key].second * 2) << f;
      }
    }
    // the mask fills from the bottom; no pixel shows on an empty meter
    const PngInfo mask = readPng(textures(set) / "powerups" / "powerup-bar-mask.png");
    int maxRed = 0;
    // Walks the red channel in steps of four bytes. The brightest value must stay below 255.
    for (std::size_t i = 0; i < mask.rgba.size(); i += 4) maxRed = std::max<int>(maxRed, mask.rgba[i]);
    EXPECT_LT(maxRed, 255);
    const int mid = mask.width / 2;
    // Compares the red value in the middle column at a quarter and at three quarters of the
    // height, rows 10 and 30 of a mask 40 px high. The lower one must be larger.
    EXPECT_LT(mask.rgba[(static_cast<std::size_t>(mask.height / 4) * mask.width + mid) * 4],
              mask.rgba[(static_cast<std::size_t>(mask.height * 3 / 4) * mask.width + mid) * 4]);
    // the guide has opaque pixels for every fill level
    const PngInfo guide = readPng(textures(set) / "powerups" / "powerup-sparkle-guide.png");
    std::set<int> levels;
    // Sorts the blue values of fully opaque pixels into steps of 20. 255 / 20 is 12, so there are
    // thirteen possible steps, 0 to 12, and at least twelve must occur.
    for (std::size_t i = 0; i < guide.rgba.size(); i += 4)
      if (guide.rgba[i + 3] == 255) levels.insert(guide.rgba[i + 2] / 20);
    EXPECT_GE(levels.size(), 12u);
  }
}

TEST(PackageAssets, TilesObstacleStrengthsAndButtonStatesAreToldApart) {
  for (int set : {1, 2}) {
    const Atlas atlas = readAtlas(textures(set) / "game-atlas.xml");
    // Regions and pixels must come from the same page, so the image is found through the atlas's
    // own imagePath.
    const Page page = readPage(textures(set) / atlas.imagePath);
    ASSERT_GT(page.width, 0);
    auto diff = [&](const std::string& a, const std::string& b, bool shapeOnly) {
      // The lookups throw for a name the atlas lacks, which fails the test at once instead of
      // comparing an empty region.
      return regionDifference(page, atlas.regions.at(a), atlas.regions.at(b), shapeOnly);
    };
    // every colour's tile has its own symbol: the pictures differ even in grey
    for (int a = 0; a < 7; ++a)
      for (int b = a + 1; b < 7; ++b) {
        const std::string ta = "tile" + std::to_string(a) + "_1", tb = "tile" + std::to_string(b) + "_1";
        // Compares all 21 pairs by pattern alone, so tiles that differ just in hue fail. With one
        // standard deviation scaled to 40, the limit of 4 is a tenth of it on average.
        EXPECT_GT(diff(ta, tb, true), 4.0) << ta << " vs " << tb << " @" << set << "x";
      }
    // obstacles look different at every strength
    for (const auto& [base, top] : std::vector<std::pair<std::string, int>>{
             {"destructibleTile", 6}, {"baddieTile", 3}, {"magicGemTile", 2}, {"glassSpace", 2}})
      for (int s1 = 1; s1 < top; ++s1) {
        // Compares neighbouring strengths, such as 1 with 2 and 2 with 3; strengths further apart
        // are not compared with each other.
        const std::string a = base + std::to_string(s1), b = base + std::to_string(s1 + 1);
        // The value is a mean over all pixels and channels, so a local change is diluted: if a
        // tenth of the pixels change, they must differ by more than 30 per channel on average.
        EXPECT_GT(diff(a, b, false), 3.0) << a << " vs " << b;
      }
    // pressed and hover looks differ from the up look
    for (const auto& [up, other] : std::vector<std::pair<std::string, std::string>>{
             {"play_button_up", "play_button_over"}, {"button_sign_in", "button_sign_in_up"},
             {"settings_up", "settings_hover"}, {"button_orange", "orange_hover"}, {"button_purple", "purple_hover"},
             {"greenbutton", "greenbutton_hover"}, {"paybutton", "paybutton_hover"},
             {"endGameButton", "endGameButton_hover"}, {"login_normal", "login_hover"},
             {"buyLivesButton_up", "buyLivesButton_down"}, {"buyCoinsButton_up", "buyCoinsButton_down"},
             {"watchAdForCoinsButton_up", "watchAdForCoinsButton_down"}, {"add_currency_btn", "add_currency_btn_over"},
             {"adAvailableButtonLarge_up", "adAvailableButtonLarge_down"},
             {"adAvailableButtonSmall_up", "adAvailableButtonSmall_down"},
             {"livesDisplay_plusButton_up", "livesDisplay_plusButton_down"}, {"menu", "menu_hover"},
             {"sound", "sound_hover"}, {"sound_off", "sound_off_hover"}, {"resume", "resume_hover"},
             {"vibration", "vibration_hover"}, {"vibration_off", "vibration_off_hover"},
             {"button_achievement", "button_achievement_up"}, {"arrow_enable", "arrow_enable_over"},
             {"arrow_enable_left", "arrow_enable_over_left"}, {"levelButton0", "levelButton0_over"},
             {"star_disabled", "star_enabled"}, {"grey_star", "star"}, {"sound", "sound_off"}})
      EXPECT_GT(diff(up, other, false), 1.0) << up << " vs " << other;
    // frames of a sequence move
    for (const std::string& prefix : FRAME_SEQUENCES)
      EXPECT_GT(diff(prefix + "_00", prefix + "_01", false), 0.5) << prefix;
  }
}
