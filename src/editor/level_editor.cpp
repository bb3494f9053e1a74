/*
 * Edits one level at a time in memory and writes it back to its file. The button handlers work on
 * levelData, with selectLevel and selectBO (counted from 1, 0 for none) naming the level and wave
 * in hand, while the monsters standing in the arena are the wave's working copy. A level has to be
 * read before a wave can be, and a wave before a save goes through. Saving swaps the wave's
 * entries for what stands in the arena, then writes the whole level. The log strip at the end
 * redraws the tail of the captured log when its length changes.
 */
#include "editor/level_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/number_inputs.h"
#include "editor/placed_monsters.h"
#include "editor/placement_tools.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "levels/level_json.h"
#include "progression/normal_level_store.h"
#include "monsters/monster_health.h"

// [SECTION] LevelEditor   [SECTION] log strip

// ---------------------------------------------------------------------------------------------
// [SECTION] LevelEditor
// ---------------------------------------------------------------------------------------------
namespace {
void Show(const eng::Ref<eng::Text>& t, std::string s) {
  if (eng::Text* text = t.get()) text->SetText(std::move(s));
}
// An unset button is skipped, so a panel built without some of its buttons still starts.
void Wire(const eng::Ref<eng::Button>& b, std::function<void()> fn) {
  if (eng::Button* button = b.get()) button->onClick.AddListener(std::move(fn));
}
std::string N(int v) { return std::to_string(v); }
}  // namespace

// The first live panel keeps the static reference; a second one removes itself. OnDestroy compares
// before it resets, so the second one's removal leaves the first one's reference in place.
void LevelEditor::Awake() {
  if (_sysEditor && _sysEditor.get() != this) {
    eng::Destroy(this);
    return;
  }
  _sysEditor = this;
}

void LevelEditor::OnDestroy() {
  if (_sysEditor.get() == this) _sysEditor.reset();
}

void LevelEditor::Start() {
  Wire(readGuanka, [this] { ReadGuanka(); });
  Wire(readBO, [this] { ReadBOButton(); });
  Wire(saveBo, [this] { SaveBoButton(); });
  Wire(delBo, [this] { DelBoButton(); });
  Wire(testThisLevel, [this] { TestThisLevel(); });
  Wire(BackGround0, [this] { OverloadBackground_0(); });
  Wire(BackGround1, [this] { OverloadBackground_1(); });
  Wire(BackGround2, [this] { OverloadBackground_2(); });
  if (!toSaveClass) toSaveClass = GetComponent<UnsavedWarning>();
  progression::testplay::End();  // back in the editor: a test play is over
  if (!LevelJson::DevRun()) eng::Log::Info(editor::kReadOnlyNotice);
  ReadMaxLevel();
}

bool LevelEditor::Writable() {
  if (LevelJson::DevRun()) return true;
  eng::Log::Info(editor::kReadOnlyNotice);
  return false;
}

void LevelEditor::HideWarning() {
  if (UnsavedWarning* w = toSaveClass.get()) w->WarningEnd();
}

std::vector<eng::GameObject*> LevelEditor::PlacedMonsters() { return editor::placed::Live(); }

void LevelEditor::ClearPlacedMonsters() { editor::placed::Clear(); }

// Scans downwards and stops at the first file found, so gaps do not matter: with levels 1, 2 and 7
// on disk the maximum is 7. With no file it stays 0, which makes 1 the next new level.
void LevelEditor::ReadMaxLevel() {
  nowMaxLevel = 0;
  for (int n = editor::kHighestLevelScanned; n >= 0; --n) {
    if (LevelJson::LevelExists(n)) {
      nowMaxLevel = n;
      break;
    }
  }
  Show(maxLevel, core::text::Format("editor.max_level", {N(nowMaxLevel)}));
}

void LevelEditor::Clear() {
  levelData.reset();
  ClearPlacedMonsters();
  Show(nowLevel, core::text::Format("editor.level", {"0"}));
  Show(maxBO, core::text::Format("editor.wave_count", {"0"}));
  Show(nowBO, core::text::Format("editor.wave_cleared", {"0"}));
  Show(nowleve2, "0");
  Show(nowbo2, "0");
  Show(warningWave, "");
  Show(inputTime, "");
}

// The number picks the action: with a maximum of 12, 1 to 12 loads, 13 creates and 14 is refused.
// The panel is emptied before the input is checked, so a refused number leaves no level loaded.
// The maximum is read again first, so the comparison uses the files as they are now.
void LevelEditor::ReadGuanka() {
  HideWarning();
  Clear();
  ReadMaxLevel();
  const std::string typed = editor::InputText(inputLevel);
  if (typed.empty()) {
    eng::Log::Info("关卡输入为空");
    return;
  }
  const std::optional<int> n = editor::ParseInt(typed);
  if (!n || *n <= 0) {
    eng::Log::Info("别瞎几把填了????");
    return;
  }
  if (*n == nowMaxLevel + 1) {
    eng::Log::Info("执行新建关卡逻辑");
    if (!Writable()) return;
    selectLevel = *n;
    GreateAnewLevel();
    return;
  }
  if (*n > nowMaxLevel) {
    eng::Log::Info("超出最大关卡数");
    return;
  }
  ShowLevel(*n);
}

// A number below the maximum can fall in a gap or name an unreadable file, so the result is
// tested. selectLevel changes only once the data is there.
void LevelEditor::ShowLevel(int n) {
  levelData = LevelJson::GetLevelData(n);
  if (!levelData) {
    eng::Log::Error("关卡 " + N(n) + " 读取失败");
    return;
  }
  selectLevel = n;
  ShowLevelData();
}

void LevelEditor::ShowLevelData() {
  if (!levelData) return;
  const int n = selectLevel;
  Show(nowLevel, core::text::Format("editor.level", {N(n)}));
  Show(nowleve2, N(n));
  Show(maxBO, core::text::Format("editor.wave_count", {N(int(levelData->lv_bo.size()))}));
  Show(warningWave, N(levelData->warningWave));
  // The shared background index follows the loaded level, so a later save writes the same
  // background back unless a background button changed it.
  beijing = levelData->beijing;
  ShowBackground(beijing);
}

// The old background goes before the index is checked, so a bad index leaves the arena without
// one. Without the holder object the new one is created with no parent.
void LevelEditor::ShowBackground(int k) {
  if (eng::GameObject* old = nowBackGround.get()) eng::Destroy(*old);
  nowBackGround.reset();
  if (k < 0 || k >= int(BackGroundS.size()) || !eng::Templates::Has(BackGroundS[size_t(k)])) {
    eng::Log::Error("背景 " + N(k) + " 不存在");
    return;
  }
  eng::GameObject* holder = eng::Find(editor::kBackgroundParent);
  nowBackGround = eng::Instantiate(BackGroundS[size_t(k)], eng::Vec2{}, 0, holder ? &holder->transform() : nullptr);
}

// A new level lives in the editor until the designer saves a wave of it: its file is written
// then, never at once. It starts with two empty waves, the first at once, the second after
// the default wait.
void LevelEditor::GreateAnewLevel() {
  LevelFileData d;
  d.lv = selectLevel;
  d.beijing = 1;
  d.warningWave = 0;
  d.lv_bo = {0.1f, editor::kDefaultWaveWait};
  levelData = d;
  ShowLevelData();
  eng::Log::Info("关卡 " + N(selectLevel) + " 未保存: 保存波次时写入文件");
}

// With two waves stored, 1 and 2 load, 3 appends a wave and 4 is refused. Appending does not empty
// the arena: monsters already standing there go into the new wave when it is saved.
void LevelEditor::ReadBOButton() {
  HideWarning();
  if (selectLevel == 0) {
    eng::Log::Info("未加载关卡");
    return;
  }
  const std::string typed = editor::InputText(inputBo);
  if (!levelData || typed.empty()) {
    eng::Log::Info("关卡未输入,或波次未输入");
    return;
  }
  Show(nowBO, core::text::Format("editor.wave", {"0"}));
  Show(nowbo2, "0");
  LevelFileData& d = *levelData;
  const int w = int(d.lv_bo.size());
  const std::optional<int> b = editor::ParseInt(typed);
  if (b && *b == w + 1) {
    if (!Writable()) return;
    const std::string time = editor::InputText(inputTxtTime);
    const std::optional<float> t = editor::ParseFloat(time);
    // An empty time field takes the default silently; only text that cannot be read is logged
    // before the default is used.
    if (!time.empty() && !t) eng::Log::Error("等待时间无法读取: " + time + ", 用默认" + editor::FloatText(editor::kDefaultWaveWait));
    selectBO = *b;
    Show(nowBO, core::text::Format("editor.wave", {N(*b)}));
    Show(nowbo2, N(*b));
    if (t) {
      d.lv_bo.push_back(*t);
      eng::Log::Info("新建波次,等待时间" + time);
    } else {
      d.lv_bo.push_back(editor::kDefaultWaveWait);
      eng::Log::Info("新建波次,等待时间默认" + editor::FloatText(editor::kDefaultWaveWait));
    }
    Show(inputTime, core::text::Format("editor.wait", {editor::FloatText(d.lv_bo.back())}));
    // the new wave is written with the level when the designer saves it
  } else if (b && *b > w) {
    eng::Log::Info("超出最大波数");
  } else if (!b || *b <= 0) {
    eng::Log::Info("别瞎几把填了????");
  } else {
    Show(nowBO, core::text::Format("editor.wave", {N(*b)}));
    Show(nowbo2, N(*b));
    // Has to be set before LoadMonBo, which picks the entries by selectBO. Waves count from 1, so
    // wave b has its wait at index b - 1.
    selectBO = *b;
    Show(inputTime, core::text::Format("editor.wait", {editor::FloatText(d.lv_bo[size_t(*b - 1)])}));
    LoadMonBo();
  }
  Show(maxBO, core::text::Format("editor.wave_count", {N(int(d.lv_bo.size()))}));
}

// Rebuilds the selected wave in the arena from the level's flat entry list. PlaceMonster returns
// null for an unknown kind, and that entry is passed over.
void LevelEditor::LoadMonBo() {
  ClearPlacedMonsters();
  if (!levelData) return;
  for (const SpawnEntry& m : levelData->Mons) {
    if (m.bo_ID != selectBO) continue;
    eng::GameObject* g = editor::PlaceMonster(m.MonID, {m.x, m.y});
    if (g) editor::SetSpawnSettings(*g, m.BirthTime, m.repeatCount, m.repeatCountTime);
  }
}

void LevelEditor::SaveBoButton() {
  HideWarning();
  if (!levelData) {
    eng::Log::Info("未加载关卡");
    return;
  }
  if (selectBO == 0) {
    eng::Log::Info("未加载波次");
    return;
  }
  if (selectLevel == 0) {
    eng::Log::Info("未加载关卡");
    return;
  }
  if (!Writable()) return;
  LevelFileData& d = *levelData;
  const std::string warning = editor::InputText(inputWarning);
  // An empty field keeps the stored warning wave, and so does unreadable text, which is logged.
  if (!warning.empty()) {
    if (std::optional<int> w = editor::ParseInt(warning)) {
      d.warningWave = *w;
      eng::Log::Info("警告波为: " + warning);
      Show(warningWave, warning);
    } else {
      eng::Log::Error("警告波无法读取: " + warning);
    }
  }
  if (selectBO > int(d.lv_bo.size())) d.lv_bo.resize(size_t(selectBO), editor::kDefaultWaveWait);  // a wave lost under us
  // The reference is taken after the resize, which may move the vector's storage; nothing below
  // changes lv_bo again.
  float& wait = d.lv_bo[size_t(selectBO - 1)];
  const std::string time = editor::InputText(inputTxtTime);
  const std::optional<float> t = editor::ParseFloat(time);
  // With no readable time the wave keeps the wait it already has.
  if (t) {
    wait = *t;
  } else {
    if (!time.empty()) eng::Log::Error("等待时间无法读取: " + time);
    eng::Log::Info("检测你没有输入等待时间,自动设置为" + editor::FloatText(wait));
  }
  // Only this wave's entries are replaced, and the new ones go to the end: waves 1, 1, 2 with wave
  // 1 saved holding three monsters become 2, 1, 1, 1.
  std::erase_if(d.Mons, [&](const SpawnEntry& m) { return m.bo_ID == selectBO; });
  int count = 0;
  for (eng::GameObject* g : PlacedMonsters()) {
    const MonsterHealth* hp = g->GetComponent<MonsterHealth>();
    if (!hp) continue;
    const eng::Vec2 p = g->transform().position();
    // Values are given by position, so they must follow SpawnEntry's field order. LoadMonBo reads
    // the same settings back through SetSpawnSettings.
    d.Mons.push_back(SpawnEntry{selectBO, hp->id, 0, hp->WaitTimeS, p.x, p.y, hp->CountS, hp->RepeatCountTime});
    ++count;
  }
  d.beijing = beijing;
  // On failure the edits stay in levelData and the arena, so the save can be pressed again.
  if (!LevelJson::SaveLevelData(d)) {
    eng::Log::Error("第 " + N(selectLevel) + " 关,第 " + N(selectBO) + " 波保存失败, 文件未改动");
    return;
  }
  Show(inputTime, core::text::Format("editor.wait", {editor::FloatText(wait)}));
  ReadMaxLevel();  // a new level counts once it is saved
  eng::Log::Info("第 " + N(selectLevel) + " 关,背景:" + N(beijing) + ", 第 " + N(selectBO) + " 波,共加入 " + N(count) +
                 "  只怪");
}

// Removes the last wave, whichever one is selected, so the remaining waves keep their numbers.
// With three waves, the entries of wave 3 go and lv_bo shrinks to two.
void LevelEditor::DelBoButton() {
  if (!levelData || selectLevel == 0) {
    eng::Log::Info("未加载关卡");
    return;
  }
  LevelFileData& d = *levelData;
  if (d.lv_bo.empty()) {
    eng::Log::Info("没有了,删不动了");
    return;
  }
  if (!Writable()) return;
  // Taken before pop_back: the old size is also the number of the wave being removed.
  const int w = int(d.lv_bo.size());
  std::erase_if(d.Mons, [&](const SpawnEntry& m) { return m.bo_ID == w; });
  d.lv_bo.pop_back();
  if (!LevelJson::LevelExists(selectLevel)) {  // a new level not saved yet: it stays unwritten
    selectBO = 0;
    ClearPlacedMonsters();
    ShowLevelData();
    return;
  }
  if (!LevelJson::SaveLevelData(d)) {
    eng::Log::Error("关卡 " + N(selectLevel) + " 保存失败");
    return;
  }
  // The selected wave may be the one just removed; 0 makes SaveBoButton refuse until a wave is
  // read again.
  selectBO = 0;
  const int n = selectLevel;
  HideWarning();
  // Clear resets levelData, which d refers into, so d must not be used from here on.
  Clear();
  ReadMaxLevel();
  ShowLevel(n);
}

void LevelEditor::TestThisLevel() {
  HideWarning();
  if (selectLevel == 0) {
    eng::Log::Info("未加载关卡");
    return;
  }
  // the played level is held for this run only: the player's stored progress stays as it was
  progression::testplay::Begin(selectLevel);
  eng::SceneManager::LoadSceneAsync("FightNormal");
}

// The choice stays in memory until SaveBoButton copies beijing into the level.
void LevelEditor::OverloadBackground(int k) {
  beijing = k;
  ShowBackground(k);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] log strip
// ---------------------------------------------------------------------------------------------
void EditorLogStrip::Awake() {
  // Lines captured before the panel opened stay hidden. No real size equals size_t(-1), so the
  // first LateUpdate draws.
  from_ = eng::Log::Captured().size();
  seen_ = size_t(-1);
}

void EditorLogStrip::LateUpdate() {
  const auto& all = eng::Log::Captured();
  if (all.size() < from_) from_ = 0;  // the capture was cleared
  if (all.size() == seen_) return;
  seen_ = all.size();
  // With from_ 10 and five lines, 18 captured entries show 13 to 17, while 12 show only 10 and 11.
  // The size test keeps the unsigned subtraction from wrapping when fewer entries than lines
  // exist.
  const size_t first = std::max(from_, all.size() > size_t(lines) ? all.size() - size_t(lines) : size_t(0));
  std::string s;
  for (size_t i = first; i < all.size(); ++i) {
    if (!s.empty()) s += "\n";
    const bool bad = all[i].level != eng::LogLevel::Info;
    if (bad) s += "<color=#FF8A80>";
    s += all[i].text;
    if (bad) s += "</color>";
  }
  if (eng::Text* t = text.get()) t->SetText(s);
}
