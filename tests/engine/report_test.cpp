/*
 * Checks how registered providers fill a JSON report: they run in registration order over one
 * shared object, so later ones can read earlier keys, and a failing one loses only its own output.
 */
#include "engine/report.h"

#include "support/headless.h"

namespace {

class ReportTest : public test::Headless {
 protected:
  void TearDown() override {
    // Registration is static and belongs to no fixture object. The first test has already removed
    // "test.a", so removing an absent name must be harmless.
    eng::Report::RemoveProvider("test.a");
    eng::Report::RemoveProvider("test.b");
    Headless::TearDown();
  }
};

TEST_F(ReportTest, ProvidersAddKeysInRegistrationOrderAndReplaceByName) {
  eng::Report::AddProvider("test.a", [](nlohmann::ordered_json& r) { r["alpha"] = 1; });
  // Sees 10 and gives 11 while "alpha" exists; without it, the default 0 gives 1.
  eng::Report::AddProvider("test.b", [](nlohmann::ordered_json& r) { r["beta"] = r.value("alpha", 0) + 1; });
  eng::Report::AddProvider("test.a", [](nlohmann::ordered_json& r) { r["alpha"] = 10; });  // replaces, keeps its place

  nlohmann::ordered_json report = {{"scene", "X"}};
  eng::Report::Fill(report);
  EXPECT_EQ(report.dump(), R"({"scene":"X","alpha":10,"beta":11})");

  eng::Report::RemoveProvider("test.a");
  nlohmann::ordered_json again;
  eng::Report::Fill(again);
  EXPECT_EQ(again.dump(), R"({"beta":1})");
}

TEST_F(ReportTest, AThrowingProviderCostsOnlyItsOwnKeys) {
  eng::Report::AddProvider("test.a", [](nlohmann::ordered_json& r) { r["wave"] = r.at("no such key"); });
  eng::Report::AddProvider("test.b", [](nlohmann::ordered_json& r) { r["beta"] = 2; });
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  eng::Report::Fill(report);
  EXPECT_EQ(report.dump(), R"({"beta":2})");
  EXPECT_TRUE(eng::Log::Contains("test.a"));
}

}  // namespace
