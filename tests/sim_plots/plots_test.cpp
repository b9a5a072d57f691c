// The simulator's pictures: written, decodable, actually drawn, sound on odd series, and honest
// about a folder they cannot be written to.
#include "sim/plots.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace vz::sim {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

struct Color {
  int r, g, b;
};
// The lines' colours as the pictures draw them.
constexpr Color kSmartphoneLine{96, 165, 250};
constexpr Color kCoinsLine{251, 191, 36};
constexpr Color kIncomeLine{45, 212, 191};
constexpr Color kRoomLine{56, 189, 248};

// Four rooms over about 6 hours of play on 3 calendar days, levels and coins growing.
Series MadeUpSeries() {
  Series s;
  s.policy = "greedy";
  s.hoursPerDay = 2;
  s.days = 3;
  for (int i = 0; i <= 36; ++i) {
    Sample x;
    x.playSeconds = i * 600.0;
    x.calendarSeconds = (i / 12) * 86400.0 + (i % 12) * 600.0;
    x.coins = static_cast<int64_t>(std::pow(1.4, i)) * 10;
    x.incomePerHour = 50.0 * i * i;
    x.room = 1 + i / 10;
    for (int t = 0; t < kTrackCount; ++t) x.levels[t] = i * (t + 1) / 4;
    s.samples.push_back(x);
  }
  for (int room = 1; room <= 4; ++room)
    s.rooms.push_back({room, (room - 1) * 6000.0, ((room - 1) * 10 / 12) * 86400.0 + 600});
  return s;
}

class Plots : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("sim_plots_") + info->name() + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  struct Picture {
    int w = 0, h = 0;
    std::set<uint32_t> colors;
    bool Has(Color c) const {
      for (uint32_t v : colors) {
        const int r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
        if (std::abs(r - c.r) <= 4 && std::abs(g - c.g) <= 4 && std::abs(b - c.b) <= 4) return true;
      }
      return false;
    }
  };
  // The plot area only (left of the legend, below the title) unless `whole`.
  static Picture Load(const fs::path& path, bool whole = true) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    EXPECT_NE(raw, nullptr) << path << ": " << IMG_GetError();
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    const int x1 = whole ? s->w : std::min(s->w, 1300), y0 = whole ? 0 : std::min(s->h, 115);
    for (int y = y0; y < s->h; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < x1; ++x) p.colors.insert(row[x] & 0xffffff);
    }
    SDL_FreeSurface(s);
    return p;
  }
  bool Write(const Series& s) {
    written_.clear();
    error_.clear();
    return WritePlots(s, dir_.string(), &written_, &error_);
  }

  fs::path dir_;
  std::vector<std::string> written_;
  std::string error_;
};

TEST_F(Plots, MadeUpRunGivesThreeDrawnPictures) {
  ASSERT_TRUE(Write(MadeUpSeries())) << error_;
  const std::vector<std::string> expected = {
      (dir_ / "rooms.png").string(), (dir_ / "coins.png").string(), (dir_ / "levels.png").string()};
  EXPECT_EQ(written_, expected);
  for (const std::string& path : expected) {
    const Picture p = Load(path);
    EXPECT_EQ(p.w, kWidth) << path;
    EXPECT_EQ(p.h, kHeight) << path;
    // Background, panel, grid, text edges and lines: far more than a blank picture.
    EXPECT_GT(p.colors.size(), 200u) << path;
  }
  EXPECT_TRUE(Load(dir_ / "rooms.png", false).Has(kRoomLine));
  const Picture coins = Load(dir_ / "coins.png", false);
  EXPECT_TRUE(coins.Has(kCoinsLine));
  EXPECT_TRUE(coins.Has(kIncomeLine));
  EXPECT_TRUE(Load(dir_ / "levels.png", false).Has(kSmartphoneLine));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Series at the edges: nothing, one sample, zeros and huge values on the log axis, a run of
// seconds and one of hundreds of hours. Each still gives three pictures of the right size; where
// there are coins, their line is on the picture.
TEST_F(Plots, OddSeriesStillGiveValidPictures) {
  struct Case {
    const char* name;
    Series series;
    bool coinsDrawn;
  };
  Series one;
  one.samples.push_back({});
  one.samples[0].coins = 500;
  Series zeros = MadeUpSeries();
  for (Sample& x : zeros.samples) x.coins = 0;  // the balance runs along the axis floor
  zeros.samples[0].incomePerHour = 0;
  Series huge = MadeUpSeries();
  for (Sample& x : huge.samples) {
    x.coins = 2'000'000'000;
    x.incomePerHour = 2e9;
  }
  huge.samples[3].coins = -5;  // a debt reads as the floor of the scale, not as NaN
  huge.samples[4].incomePerHour = NAN;
  Series tiny = MadeUpSeries();
  for (Sample& x : tiny.samples) x.playSeconds /= 1000, x.calendarSeconds /= 1000;
  for (RoomReached& r : tiny.rooms) r.playSeconds /= 1000, r.calendarSeconds /= 1000;
  Series long_run = MadeUpSeries();
  for (Sample& x : long_run.samples) x.playSeconds *= 66, x.calendarSeconds *= 66;
  for (RoomReached& r : long_run.rooms) r.playSeconds *= 66, r.calendarSeconds *= 66;
  Series noRoomList = MadeUpSeries();
  noRoomList.rooms.clear();

  const Case cases[] = {{"empty", Series{}, false},
                        {"one sample", one, true},
                        {"zeros", zeros, true},
                        {"huge", huge, true},
                        {"seconds", tiny, true},
                        {"400 hours", long_run, true},
                        {"no room list", noRoomList, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Write(c.series)) << error_;
    ASSERT_EQ(written_.size(), 3u);
    for (const std::string& path : written_) {
      const Picture p = Load(path);
      EXPECT_EQ(p.w, kWidth) << path;
      EXPECT_EQ(p.h, kHeight) << path;
      EXPECT_GT(p.colors.size(), 20u) << path;
    }
    EXPECT_EQ(Load(dir_ / "coins.png", false).Has(kCoinsLine), c.coinsDrawn);
  }
}

TEST_F(Plots, FolderThatIsNotThereOrNotAFolderIsAnErrorNamingIt) {
  const fs::path missing = dir_ / "no" / "such";
  const fs::path file = dir_ / "a_file";
  std::ofstream(file) << "x";
  for (const fs::path& where : {missing, file}) {
    SCOPED_TRACE(where.string());
    written_.clear();
    error_.clear();
    EXPECT_FALSE(WritePlots(MadeUpSeries(), where.string(), &written_, &error_));
    EXPECT_NE(error_.find(where.string()), std::string::npos) << error_;
    EXPECT_TRUE(written_.empty());
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(WritePlots(MadeUpSeries(), "", nullptr, nullptr));  // no crash without outputs
}

// A picture that cannot be written is reported with its name and the reason, and the previous
// picture under that name survives untouched.
TEST_F(Plots, FailedWriteKeepsTheOldPictureAndSaysWhy) {
  { std::ofstream(dir_ / "coins.png") << "old picture"; }
  fs::create_directory(dir_ / "coins.png.tmp");  // nothing can be written under that name
  EXPECT_FALSE(Write(MadeUpSeries()));
  EXPECT_NE(error_.find((dir_ / "coins.png").string()), std::string::npos) << error_;
  EXPECT_GT(error_.size(), (dir_ / "coins.png").string().size() + 20) << "no reason: " << error_;
  ASSERT_EQ(written_.size(), 1u);  // rooms.png came before and was written
  EXPECT_EQ(written_[0], (dir_ / "rooms.png").string());
  std::ifstream in(dir_ / "coins.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old picture");
  EXPECT_FALSE(fs::exists(dir_ / "levels.png"));
}

// The text library is started and stopped only when nobody else had started it.
TEST_F(Plots, LeavesTheTextLibraryAsItFoundIt) {
  ASSERT_EQ(TTF_WasInit(), 0);
  ASSERT_TRUE(Write(MadeUpSeries())) << error_;
  EXPECT_EQ(TTF_WasInit(), 0);
  ASSERT_EQ(TTF_Init(), 0);
  ASSERT_TRUE(Write(MadeUpSeries())) << error_;
  EXPECT_GT(TTF_WasInit(), 0);
  TTF_Quit();
}

}  // namespace
}  // namespace vz::sim
