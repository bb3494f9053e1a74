// Design tables: comma-separated text resources read into records by column name.
//
// Reading rules:
// - Records are separated by "\r\n"; empty lines are dropped (a line of spaces is a record).
//   A text with line feeds only is one header line and no records.
// - The first line is the header: names split at every comma, no quoting. Every other line
//   is one record, split at the commas outside double quotes; each cell is unquoted with
//   Csv::Unescape.
// - A column binds to the record field of exactly the same name, as the record declares its
//   fields for JSON (ENG_JSON_FIELDS of engine/json.h: one declaration serves both); fields
//   without a column and columns without a field are ignored; missing cells keep defaults.
// - A cell that does not parse as its field's type logs
//   "解析csv字段异常===>field=<name> fieldType=<type> value=<cell>" and then the parse error,
//   keeps the field's default and reading goes on. A field of a type the reader does not
//   read logs "typeof(T) = <record>, field.FieldType = <type> not define".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <tuple>
#include <type_traits>
#include <typeinfo>

class Csv {
 public:
  static constexpr std::string_view QUOTE = "\"";
  static constexpr std::string_view ESCAPED_QUOTE = "\"\"";
  static constexpr std::string_view CHARACTERS_THAT_MUST_BE_QUOTED = ",\"\n";
  // Doubles each quote, then encloses the text in quotes when it holds a comma, quote or line feed.
  static std::string Escape(std::string_view s);
  // Drops the enclosing quotes of a text at least two long and undoubles its quotes;
  // anything else comes back unchanged.
  static std::string Unescape(std::string_view s);
};

class ExcelData {
 public:
  // The pattern of the record splitter: a comma followed by an even number of quotes up to
  // the end of the line. SplitRecord applies it without a regular expression engine.
  static constexpr std::string_view rexCsvSplitter = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";

  // Reads the text resource at `path` ("CSV/role_unlock", no extension). A missing resource
  // gives no records (the resource loader logs it). Every table read by path is one the game
  // needs: no records at all is reported as a fault (logged and shown on the main screen). A
  // text saved with line feeds only is read line by line, with an error naming the table.
  template <class T>
  static std::vector<T> ReadCSV(std::string_view path) {
    std::vector<T> out = ReadCSVText<T>(WithRecordEnds(path, LoadText(path)));
    if (out.empty()) ReportEmpty(path);
    return out;
  }
  template <class T>
  static std::vector<T> ReadCSVText(std::string_view text) {
    const Table table = Split(text);
    std::vector<T> out(table.rows.size());
    for (size_t r = 0; r < table.rows.size(); ++r) {
      const auto& cells = table.rows[r];
      T& rec = out[r];
      std::apply([&](const auto&... f) { (BindField<T>(table, cells, rec.*(f.member), f.name), ...); }, T::fields());
    }
    return out;
  }

  // The pieces behind ReadCSV, shared by every record type.
  struct Table {
    std::map<std::string, size_t, std::less<>> columns;  // header name -> position
    std::vector<std::vector<std::string>> rows;         // raw (still quoted) cells per record
  };
  static Table Split(std::string_view text);
  static std::vector<std::string> SplitRecord(std::string_view line);
  static void ParseCell(const std::string& cell, int32_t& out, std::string_view field);
  static void ParseCell(const std::string& cell, float& out, std::string_view field);
  static void ParseCell(const std::string& cell, std::string& out, std::string_view field);

 private:
  template <class T, class M>
  static void BindField(const Table& table, const std::vector<std::string>& cells, M& member, const char* name) {
    auto col = table.columns.find(std::string_view(name));
    if (col == table.columns.end() || col->second >= cells.size()) return;
    if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, float> || std::is_same_v<M, std::string>)
      ParseCell(Csv::Unescape(cells[col->second]), member, name);
    else
      LogUndefinedType(typeid(T), typeid(M));
  }
  static std::string LoadText(std::string_view path);
  static std::string WithRecordEnds(std::string_view path, std::string text);
  static void ReportEmpty(std::string_view path);
  static void LogUndefinedType(const std::type_info& record, const std::type_info& field);
};
