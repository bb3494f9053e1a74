/*
 * Turns comma-separated text into a table of raw cells, and single cells into typed values. Text
 * loaded by path first has its line ends normalised, then Split cuts it into a header map and
 * records, using SplitRecord for each record. Cells stay quoted in the table; the header's binding
 * code unquotes each one just before ParseCell. A cell that fails to parse is logged and leaves
 * its output untouched, which is how record defaults survive bad data.
 */
#include "framework/excel_data.h"

#include <cerrno>
#include <charconv>
#include <cmath>

#include "engine/log.h"
#include "engine/resources.h"
#include "core/fault_notice.h"
#include "core/texts.h"
#include "framework/singleton.h"

// ---- Csv -------------------------------------------------------------------------------------
std::string Csv::Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  for (char c : s) {
    if (c == '"') out += ESCAPED_QUOTE;
    else out += c;
  }
  // Doubled quotes are still quotes, so testing the output also catches inputs that held one: a"b
  // becomes a""b and is then enclosed.
  if (out.find_first_of(CHARACTERS_THAT_MUST_BE_QUOTED) != std::string::npos)
    out = std::string(QUOTE) + out + std::string(QUOTE);
  return out;
}

std::string Csv::Unescape(std::string_view s) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
  std::string_view inner = s.substr(1, s.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    // Skips the second quote of a pair, so "a""b" yields a"b; an unpaired inner quote is kept as
    // it is.
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return out;
}

// ---- splitting -------------------------------------------------------------------------------
std::vector<std::string> ExcelData::SplitRecord(std::string_view line) {
  // A comma splits when the quotes after it, up to the end of the line, are even in number.
  size_t quotesLeft = 0;
  // Counting all quotes first and subtracting those passed gives the number still ahead without
  // rescanning at each comma. In a,"b,c",d the commas see 2, 1 and 0 quotes ahead, so only the
  // first and last split.
  for (char c : line) quotesLeft += c == '"';
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotesLeft;
    } else if (line[i] == ',' && quotesLeft % 2 == 0) {
      cells.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last cell has no comma after it. A trailing comma therefore gives an empty final cell, and
  // an empty line gives one empty cell.
  cells.emplace_back(line.substr(start));
  return cells;
}

// The line views point into the text, but names and cells are copied, so the table may outlive it.
// Record ends are found before quotes are considered, so a "\r\n" inside quotes still ends the
// record.
ExcelData::Table ExcelData::Split(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark is not a column name
  std::vector<std::string_view> lines;
  for (size_t pos = 0;;) {
    size_t end = text.find("\r\n", pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    pos = end + 2;
  }
  Table t;
  if (lines.empty()) return t;
  size_t col = 0, start = 0;
  std::string_view header = lines[0];
  // Runs one step past the end so that the last name is closed too. With a repeated name the first
  // position wins while the count still advances: a,b,a maps a to 0 and b to 1.
  for (size_t i = 0; i <= header.size(); ++i) {
    if (i == header.size() || header[i] == ',') {
      t.columns.emplace(std::string(header.substr(start, i - start)), col++);
      start = i + 1;
    }
  }
  t.rows.reserve(lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) t.rows.push_back(SplitRecord(lines[i]));
  return t;
}

std::string ExcelData::WithRecordEnds(std::string_view path, std::string text) {
  // A single "\r\n" is enough to leave the text alone; lone line feeds in it then stay part of
  // their cells.
  if (text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos) return text;
  eng::Log::Error("table " + std::string(path) + " ends its lines with line feeds only; read line by line");
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void ExcelData::ReportEmpty(std::string_view path) {
  core::faults::Report("table " + std::string(path) + " has no records; the game cannot be played as designed without it",
                 core::text::Format("notice.table_empty", {std::string(path)}));
}

// ---- cells -----------------------------------------------------------------------------------
namespace {
// Returns a view into the caller's characters, valid only as long as they are. Used for numbers;
// text cells keep their spaces.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
void LogCellError(std::string_view field, std::string_view type, const std::string& cell, std::string_view why) {
  eng::Log::Error("解析csv字段异常===>field=" + std::string(field) + " fieldType=" + std::string(type) +
                  " value=" + cell);
  eng::Log::Error(std::string(why));
}
}  // namespace

void ExcelData::ParseCell(const std::string& cell, int32_t& out, std::string_view field) {
  std::string_view s = Trim(cell);
  // std::from_chars accepts a minus sign but no leading plus.
  if (s.starts_with('+')) s.remove_prefix(1);
  int32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // On overflow from_chars still moves past all the digits, so this test catches malformed text
  // and leaves pure range errors to the next one. 3.0 stops at the point and fails here;
  // 99999999999 is consumed whole and goes on.
  if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size()) {
    LogCellError(field, "int", cell, "FormatException: \"" + cell + "\" is not a whole number");
    return;
  }
  if (ec == std::errc::result_out_of_range) {
    LogCellError(field, "int", cell, "OverflowException: \"" + cell + "\" is outside the 32-bit range");
    return;
  }
  out = v;
}

void ExcelData::ParseCell(const std::string& cell, float& out, std::string_view field) {
  std::string_view s = Trim(cell);
  if (s.starts_with('+')) s.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", which the finite test rejects. A value out of float
  // range gets the same message as malformed text.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
    LogCellError(field, "float", cell, "FormatException: \"" + cell + "\" is not a number");
    return;
  }
  out = v;
}

void ExcelData::ParseCell(const std::string& cell, std::string& out, std::string_view) { out = cell; }

void ExcelData::LogUndefinedType(const std::type_info& record, const std::type_info& field) {
  eng::Log::Error("typeof(T) = " + framework::ShortTypeName(record) + ", field.FieldType = " +
                  framework::ShortTypeName(field) + " not define");
}

// A missing resource becomes an empty text, which Split turns into a table without rows.
std::string ExcelData::LoadText(std::string_view path) {
  return eng::Resources::LoadText(path).value_or(std::string());
}
