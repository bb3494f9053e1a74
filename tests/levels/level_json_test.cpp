/*
 * Checks level and preset records on two levels: as JSON text, and as files on disk. The text
 * tests turn a record into JSON and back, then feed the parser loose but valid input and broken
 * input. The file tests run in a fresh temporary folder and take the two modes of the game in
 * turn: with the dev option on, records are saved and read back, and with default run options
 * levels come from the resource root and saves are refused. The run options, data folder, data
 * root and log capture are shared state, so the tests reset them around their work.
 */
#include "levels/level_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "boot.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "support/headless.h"

namespace {

// Two unlike entries: one with repeats and negative and fractional values, one with zeros, so
// swapped or dropped members show up in a comparison.
LevelFileData Sample() {
  LevelFileData d;
  d.lv = 3;
  d.beijing = 1;
  d.lv_bo = {999.f, 2.5f};
  d.Mons.push_back({1, 2, 0, 0.1f, -1.5f, 2.f, 3, 0.5f});
  d.Mons.push_back({2, 8, 1, 4.f, 0.f, -3.25f, 0, 0.f});
  return d;
}

TEST(LevelText, WritesMembersInFieldOrderAndReadsBack) {
  const LevelFileData d = Sample();
  // The text is compared exactly. Whole floats keep a fraction (2.f gives 2.0), integers have
  // none, and 0.1f is written as 0.1 although a float holds it only approximately.
  EXPECT_EQ(levels::ToJson(d),
            R"({"lv":3,"beijing":1,"WarringBO":0,"lv_bo":[999.0,2.5],"Mons":[)"
            R"({"bo_ID":1,"MonID":2,"MonAI":0,"BirthTime":0.1,"x":-1.5,"y":2.0,"repeatCount":3,"repeatCountTime":0.5},)"
            R"({"bo_ID":2,"MonID":8,"MonAI":1,"BirthTime":4.0,"x":0.0,"y":-3.25,"repeatCount":0,"repeatCountTime":0.0}]})");
  auto back = levels::LevelFromJson(levels::ToJson(d), "round trip");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);

  // Defaults are written too: no member is left out, and an empty list becomes [].
  EXPECT_EQ(levels::ToJson(LevelFileData{}), R"({"lv":0,"beijing":0,"WarringBO":0,"lv_bo":[],"Mons":[]})");
}

TEST(LevelText, ReadsAnyValidJsonForTheRecords) {
  eng::Log::SetEcho(false);
  // white space everywhere, integers written with fractions and floats without, members out
  // of order, an unknown member, an absent member (default), null as absent
  const char* text = "\r\n{ \"Mons\" : [ { \"x\" : 1 , \"y\" : -2 , \"bo_ID\" : 1.0 , \"MonID\" : 3 ,\n"
                     "\t\"BirthTime\" : 2 , \"repeatCount\" : 2 , \"repeatCountTime\" : 1e0 , \"note\" : \"x\" } ] ,\n"
                     "  \"lv\" : 12 , \"beijing\" : 2.0 , \"lv_bo\" : [ 0 , 30.5 ] , \"WarringBO\" : null }  ";
  auto d = levels::LevelFromJson(text, "tolerant");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->lv, 12);
  EXPECT_EQ(d->beijing, 2);
  // The JSON member WarringBO fills warningWave; its null leaves the default 0.
  EXPECT_EQ(d->warningWave, 0);
  EXPECT_EQ(d->lv_bo, (std::vector<float>{0.f, 30.5f}));
  ASSERT_EQ(d->Mons.size(), 1u);
  // The third value, 0, is the default for the absent MonAI. bo_ID 1.0 reads as the integer 1, and
  // repeatCountTime 1e0 as 1.
  EXPECT_EQ(d->Mons[0], (SpawnEntry{1, 3, 0, 2.f, 1.f, -2.f, 2, 1.f}));

  // escaped and plain Chinese read the same; writing keeps them plain UTF-8
  auto plain = levels::PresetsFromJson(R"([{"name":"没有名字","jiedianStateS":[]}])", "plain");
  // jiedianStateS is absent here but an empty list in the plain text; both must give equal
  // presets.
  auto escaped = levels::PresetsFromJson(R"([{"name":"\u6ca1\u6709\u540d\u5b57"}])", "escaped");
  ASSERT_TRUE(plain && escaped);
  EXPECT_EQ(plain->at(0).name, "没有名字");
  EXPECT_EQ(*plain, *escaped);
  EXPECT_EQ(levels::ToJson(*plain), R"([{"name":"没有名字","jiedianStateS":[]}])");
}

TEST(LevelText, MalformedTextIsAnErrorNamingItsSource) {
  eng::Log::SetEcho(false);
  // The brackets balance, so the depth of 100000 is what sets this case apart from a plain wrong
  // element.
  static const std::string deep = "{\"Mons\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const char* cases[] = {
      deep.c_str(),                              // nested far too deep for the stack
      "",                                        // nothing
      "{\"lv\":1,",                              // cut short
      "[1,2]",                                   // not an object
      "{\"lv\":\"one\"}",                        // wrong type
      "{\"lv_bo\":[1,\"2\"]}",                   // wrong element type
      "{\"Mons\":{\"bo_ID\":1}}",                // object where an array belongs
      "{\"Mons\":[7]}",                          // number where an entry belongs
      "{\"lv\":1e20}",                           // beyond an integer
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The capture is emptied for each text, so the count of 1 below belongs to this text alone.
    eng::Log::ClearCapture();
    EXPECT_FALSE(levels::LevelFromJson(text, "Datas/Lv9"));
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(eng::Log::Contains("Datas/Lv9"));
  }
}

// Gives each test its own data folder with the dev option on, which saving needs. TearDown points
// the shared settings away from the folder before deleting it.
class LevelStore : public test::Headless {
 protected:
  void SetUp() override {
    test::Headless::SetUp();
    dir = test::TempDir();
    LevelJson::SetDataFolder(dir);
    core::game::SetRunOptions({.autoplay = false, .dev = true});
  }
  void TearDown() override {
    LevelJson::SetDataFolder("");
    core::game::SetRunOptions({});
    std::filesystem::remove_all(dir);
    test::Headless::TearDown();
  }
  std::string dir;
};

TEST_F(LevelStore, SavesUnderTheRecordsOwnNumber) {
  LevelFileData five = Sample();
  five.lv = 5;
  ASSERT_TRUE(LevelJson::SaveLevelData(five));
  EXPECT_TRUE(std::filesystem::exists(dir + "/Datas/Lv5.txt"));
  EXPECT_TRUE(LevelJson::IsExistLevelData(5));
  EXPECT_FALSE(LevelJson::IsExistLevelData(7));

  auto read = LevelJson::GetLevelData(5);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, five);
  // The save path follows lv, so changing it to 7 writes a second file and leaves Lv5 as it was.
  read->lv = 7;
  read->lv_bo.push_back(12.f);
  ASSERT_TRUE(LevelJson::SaveLevelData(*read));
  EXPECT_EQ(*LevelJson::GetLevelData(5), five);  // unchanged
  EXPECT_EQ(*LevelJson::GetLevelData(7), *read);
  for (const auto& e : std::filesystem::directory_iterator(dir + "/Datas"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  // every read is a fresh record
  auto a = LevelJson::GetLevelData(5);
  a->Mons.clear();
  EXPECT_EQ(LevelJson::GetLevelData(5)->Mons.size(), 2u);

  // the old folder is its own
  EXPECT_FALSE(LevelJson::IsExistLevelData02(5));
  ASSERT_TRUE(LevelJson::WriteFileAtomic(LevelJson::OldLevelPath(5), levels::ToJson(five)));
  EXPECT_TRUE(LevelJson::IsExistLevelData02(5));
}

TEST_F(LevelStore, MissingOrMalformedFilesReadAsNoLevel) {
  // A missing file is an ordinary answer and logs nothing; the malformed one below gives the same
  // empty result but logs an error naming the file.
  EXPECT_FALSE(LevelJson::GetLevelData(3));
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
  ASSERT_TRUE(LevelJson::WriteFileAtomic(LevelJson::LevelPath(3), "{\"lv\":3,\"Mons\":[{]}"));
  EXPECT_FALSE(LevelJson::GetLevelData(3));
  EXPECT_TRUE(eng::Log::Contains("Lv3.txt"));
}

TEST_F(LevelStore, DevReadsTakeOnlyRegularFilesOfASaneSize) {
  std::filesystem::create_directories(dir + "/Datas");
  ASSERT_EQ(mkfifo(LevelJson::LevelPath(4).c_str(), 0600), 0);  // would block a plain read for ever
  std::filesystem::create_symlink("/dev/zero", LevelJson::LevelPath(6));  // would read without end
  ASSERT_TRUE(LevelJson::WriteFileAtomic(LevelJson::LevelPath(8), ""));
  std::filesystem::resize_file(LevelJson::LevelPath(8), eng::Files::kReadLimit + 1);  // sparse, no disk used
  for (int lv : {4, 6, 8}) {
    SCOPED_TRACE(lv);
    eng::Log::ClearCapture();
    EXPECT_FALSE(LevelJson::GetLevelData(lv));
    // Lv8 is a regular file and only too large, so the existence check is asked just for the pipe
    // and the link.
    if (lv != 8) {
      EXPECT_FALSE(LevelJson::IsExistLevelData(lv)) << "not a regular file";
    }
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(eng::Log::Contains(LevelJson::LevelPath(lv)));
  }
}

TEST_F(LevelStore, PresetsKeepTheirOrder) {
  auto none = LevelJson::GetSpawnNodePresets();  // no file yet: an empty list to start from
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // The names are not in sorted order, so a store that sorted them would fail the comparison.
  std::vector<SpawnNodePreset> presets(3);
  presets[0].name = "圆阵";
  presets[1].name = "没有名字";
  presets[2].name = "line";
  presets[0].nodeStates.push_back({4, 0, 1.5f, 2, 0.5f, {{1, 2}, {-1, 2}}});
  ASSERT_TRUE(LevelJson::SaveSpawnNodePresets(presets));
  auto back = LevelJson::GetSpawnNodePresets();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, presets);
}

TEST_F(LevelStore, ABuiltGameReadsPackedLevels) {
  // Default options switch dev off. WriteFileAtomic still writes in this mode, which lets the test
  // lay down its files; only the Save calls refuse.
  core::game::SetRunOptions({});
  const std::string oldRoot = eng::Resources::DataRoot();
  eng::Resources::SetDataRoot(dir);
  ASSERT_TRUE(LevelJson::WriteFileAtomic(dir + "/Datas/Lv4.txt", levels::ToJson(Sample())));
  ASSERT_TRUE(LevelJson::WriteFileAtomic(dir + "/Datas/Lv6.txt", "{\"lv\":6,"));
  auto four = LevelJson::GetLevelData(4);
  ASSERT_TRUE(four);
  // The file is Lv4 but the record inside says lv 3, and it comes back unchanged: the file name
  // does not overwrite the stored number.
  EXPECT_EQ(*four, Sample());
  EXPECT_FALSE(LevelJson::GetLevelData(5));  // none shipped: no level, and no error
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
  EXPECT_FALSE(LevelJson::GetLevelData(6));  // broken: an error naming it
  EXPECT_TRUE(eng::Log::Contains("Datas/Lv6"));
  // The fixture does not restore the data root, so the test puts it back itself.
  eng::Resources::SetDataRoot(oldRoot);
}

TEST_F(LevelStore, ABuiltGameNeverWrites) {
  core::game::SetRunOptions({});
  LevelFileData d = Sample();
  EXPECT_FALSE(LevelJson::SaveLevelData(d));
  EXPECT_FALSE(LevelJson::SaveSpawnNodePresets({}));
  // A refused save must not even create the Datas folder.
  EXPECT_FALSE(std::filesystem::exists(dir + "/Datas"));
  EXPECT_FALSE(LevelJson::IsExistLevelData(1));
  EXPECT_FALSE(LevelJson::IsExistLevelData02(1));
  // No list at all here, unlike dev mode, where a missing preset file gives an empty list.
  EXPECT_FALSE(LevelJson::GetSpawnNodePresets());
}

}  // namespace
