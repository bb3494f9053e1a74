/*
 * Feeds CSV text to the record reader and checks the typed rows, the logged errors and the quoting
 * helpers under it. Most tests pass literals to ReadCSVText; the CsvTables fixture writes real
 * files under a temporary data root and reads them by path with ReadCSV, where a failure can also
 * reach the player. Both fixtures build on Headless. Error counts come from the captured log, so
 * loops over cases clear the capture first and each case counts only its own lines.
 */
#include "framework/excel_data.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fault_notice.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "support/headless.h"

namespace {

// Header names bind to these field names, and the field type decides how a cell is parsed. A
// default of 0 cannot be told from a parsed 0, which is why the tests for missing and rejected
// cells look at count.
struct Row {
  int32_t id = 0;
  std::string name;
  float speed = 0;
  int32_t count = -1;  // a default that shows when a cell is missing or bad
  ENG_JSON_FIELDS(Row, id, name, speed, count)
};

// Pairs a type the column reader fills with one it does not, to show that the refused column
// leaves its neighbour intact.
struct WithFlag {
  int32_t id = 0;
  bool on = false;
  ENG_JSON_FIELDS(WithFlag, id, on)
};

class CsvReader : public test::Headless {};

TEST_F(CsvReader, QuotedCellsKeepCommasAndSingleQuotes) {
  // In the first record the outer quotes go, each doubled quote becomes one and the comma stays in
  // the name. The third record's name is an enclosed empty text, so it reads as empty and not as a
  // quote character.
  const std::string text =
      "id,name,speed,count\r\n"
      "1,\"Hello, \"\"bug\"\"\",1.5,3\r\n"
      "2,plain,2,4\r\n"
      "3,\"\",-0.25,5\r\n";
  auto rows = ExcelData::ReadCSVText<Row>(text);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Hello, \"bug\"");
  EXPECT_FLOAT_EQ(rows[0].speed, 1.5f);
  EXPECT_EQ(rows[0].count, 3);
  EXPECT_EQ(rows[1].name, "plain");
  EXPECT_EQ(rows[2].name, "");
  EXPECT_FLOAT_EQ(rows[2].speed, -0.25f);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(CsvReader, ColumnsBindByExactNameInAnyOrder) {
  // "Count" differs in case from the field; "extra" has no field; the columns are reordered.
  const std::string text = "name,Count,extra,id\r\nfly,9,x,4\r\nant,8,y,5\r\n";
  auto rows = ExcelData::ReadCSVText<Row>(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 4);
  EXPECT_EQ(rows[0].name, "fly");
  EXPECT_EQ(rows[1].id, 5);
  // The values 9 and 8 stand under "Count", which matches no field, so they land nowhere and cause
  // no shift in the other columns.
  for (const auto& r : rows) EXPECT_EQ(r.count, -1);
}

TEST_F(CsvReader, EmptyLinesAreDroppedAndShortLinesKeepDefaults) {
  // The leading empty line is dropped before the header is chosen, so the column names come from
  // the second line.
  const std::string text = "\r\nid,name,speed,count\r\n1,a,1,1\r\n\r\n2,b\r\n   \r\n\r\n\r\n";
  auto rows = ExcelData::ReadCSVText<Row>(text);
  // the line of spaces is a record (with a bad id); the empty ones are not
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].id, 2);
  EXPECT_EQ(rows[1].name, "b");
  // "2,b" ends after two cells; the columns beyond its end are left alone.
  EXPECT_EQ(rows[1].count, -1);
  EXPECT_EQ(rows[2].id, 0);
}

TEST_F(CsvReader, ABadCellIsLoggedAndSkippedWithoutStoppingTheRead) {
  // Three cells are bad here: "abc", "fast" and "9x". The last is refused as a whole and not read
  // as 9.
  const std::string text = "id,name,speed,count\r\nabc,first,fast,2\r\n7,second,0.5,9x\r\n";
  auto rows = ExcelData::ReadCSVText<Row>(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 0);
  EXPECT_EQ(rows[0].name, "first");
  EXPECT_FLOAT_EQ(rows[0].speed, 0.f);
  EXPECT_EQ(rows[0].count, 2);
  EXPECT_EQ(rows[1].id, 7);
  EXPECT_FLOAT_EQ(rows[1].speed, 0.5f);
  EXPECT_EQ(rows[1].count, -1);
  auto errors = eng::Log::Lines(eng::LogLevel::Error);
  // Three bad cells at two lines each give six, in row and then column order, so the even indexes
  // hold the field lines.
  ASSERT_EQ(errors.size(), 6u);  // each bad cell: the field line, then the parse error
  EXPECT_EQ(errors[0], "解析csv字段异常===>field=id fieldType=int value=abc");
  EXPECT_EQ(errors[2], "解析csv字段异常===>field=speed fieldType=float value=fast");
  EXPECT_EQ(errors[4], "解析csv字段异常===>field=count fieldType=int value=9x");
}

TEST_F(CsvReader, NumbersParseLikeTheTablesWriteThem) {
  struct Case {
    const char* cell;
    int32_t count;  // -1: rejected
  };
  // Spaces around a number and enclosing quotes are tolerated, a fraction is not. An empty cell is
  // an error, not a silent default. 2147483647 is the largest int32_t; one more is rejected and
  // does not wrap round.
  const Case cases[] = {{"12", 12},     {" 12 ", 12}, {"+3", 3},    {"-4", -4},
                        {"", -1},       {"1.5", -1},  {"2147483647", 2147483647},
                        {"2147483648", -1}, {"\"5\"", 5}};
  for (const auto& c : cases) {
    eng::Log::ClearCapture();
    auto rows = ExcelData::ReadCSVText<Row>(std::string("id,count\r\n1,") + c.cell + "\r\n");
    ASSERT_EQ(rows.size(), 1u) << c.cell;
    EXPECT_EQ(rows[0].count, c.count) << c.cell;
    // A rejected cell logs two lines, the field and the parse error; an accepted one logs none.
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), c.count == -1 ? 2 : 0) << c.cell;
  }
}

TEST_F(CsvReader, AFieldOfAnotherTypeIsReportedNotRead) {
  auto rows = ExcelData::ReadCSVText<WithFlag>("id,on\r\n3,true\r\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 3);
  EXPECT_FALSE(rows[0].on);
  // The refusal follows from the field's type, whatever the cell holds, and the message names both
  // the record type and the field type.
  EXPECT_TRUE(eng::Log::Contains("typeof(T) = WithFlag, field.FieldType = bool not define"));
}

TEST_F(CsvReader, LineFeedsAloneMakeOneHeaderLineAndNoRecords) {
  // ReadCSVText ends a line at "\r\n" only, so this whole text is taken as the header and nothing
  // is left for records.
  EXPECT_TRUE(ExcelData::ReadCSVText<Row>("id,name\n1,a\n2,b\n").empty());
  EXPECT_TRUE(ExcelData::ReadCSVText<Row>("").empty());
}

TEST_F(CsvReader, MissingResourceGivesNoRecords) {
  EXPECT_TRUE(ExcelData::ReadCSV<Row>("CSV/no_such_table").empty());
  EXPECT_TRUE(eng::Log::Contains("CSV/no_such_table"));
}

TEST(CsvQuoting, EscapeAndUnescape) {
  struct Case {
    const char* plain;
    const char* escaped;
  };
  // A comma, a quote or a line feed makes Escape enclose the text and double its quotes; other
  // text, the empty one included, passes unchanged. Unescape must undo each case exactly.
  const Case cases[] = {{"plain", "plain"},
                        {"a,b", "\"a,b\""},
                        {"say \"hi\"", "\"say \"\"hi\"\"\""},
                        {"two\nlines", "\"two\nlines\""},
                        {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Csv::Escape(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(Csv::Unescape(c.escaped), c.plain) << c.escaped;
  }
  // Only a text enclosed in quotes is unquoted.
  EXPECT_EQ(Csv::Unescape("\""), "\"");
  // An opening quote without its closing partner is plain text, and doubled quotes are halved only
  // inside an enclosed text.
  EXPECT_EQ(Csv::Unescape("\"open"), "\"open");
  EXPECT_EQ(Csv::Unescape("a\"\"b"), "a\"\"b");
}

TEST(CsvQuoting, RecordsSplitOnlyAtCommasOutsideQuotes) {
  // The pieces keep their quotes; removing them is left to Unescape.
  EXPECT_EQ(ExcelData::SplitRecord("a,\"b,c\",d"), (std::vector<std::string>{"a", "\"b,c\"", "d"}));
  EXPECT_EQ(ExcelData::SplitRecord(",,"), (std::vector<std::string>{"", "", ""}));
  // A doubled quote closes and reopens the quoted part, so the comma between the two pairs is
  // still inside and only the one before z splits.
  EXPECT_EQ(ExcelData::SplitRecord("\"x\"\",\"\"y\",z"), (std::vector<std::string>{"\"x\"\",\"\"y\"", "z"}));
}

}  // namespace

namespace {

// Tables read by path from a data folder of the test's own.
class CsvTables : public test::Headless {
 protected:
  // The data root is shared by the whole process, so the old one is kept for TearDown. Taking the
  // player lines empties them, and later counts see only what this test caused.
  void SetUp() override {
    Headless::SetUp();
    oldRoot = eng::Resources::DataRoot();
    dir = test::TempDir();
    std::filesystem::create_directories(dir + "/CSV");
    eng::Resources::SetDataRoot(dir);
    core::faults::TakePlayerLines();
  }
  void TearDown() override {
    eng::Resources::SetDataRoot(oldRoot);
    std::filesystem::remove_all(dir);
    Headless::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/CSV/" + name + ".csv") << text; }
  std::string dir, oldRoot;
};

TEST_F(CsvTables, ATableTheGameNeedsSaysSoWhenItCannotBeRead) {
  struct Case {
    const char* what;
    std::string text;
    size_t rows;
    bool fault;  // reported to the player as well
  };
  // Read by path, a file with bare line feeds still gives its two records and only an error in the
  // log. The other two give no records, and that is what the player is told about.
  const Case cases[] = {
      {"line feeds only", "id,name,speed,count\n1,a,1,2\n2,b,1,3\n", 2, false},
      {"header only", "id,name,speed,count\r\n", 0, true},
      {"empty", "", 0, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Log::ClearCapture();
    // Each case needs a fresh table name: a repeated one would already have been reported and
    // would give no player line.
    const std::string name = "t" + std::to_string(++n);
    Write(name, c.text);
    auto rows = ExcelData::ReadCSV<Row>("CSV/" + name);
    EXPECT_EQ(rows.size(), c.rows);
    EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(eng::Log::Contains("CSV/" + name));
    EXPECT_EQ(core::faults::TakePlayerLines().size(), c.fault ? 1u : 0u);
  }
  // the player hears of each table once a run, however often it is read
  ExcelData::ReadCSV<Row>("CSV/t2");
  // t2 is the header-only table, which used up its one report in the loop.
  EXPECT_TRUE(core::faults::TakePlayerLines().empty());
}

}  // namespace
