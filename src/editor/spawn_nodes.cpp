/*
 * Keeps groups of placed monsters under spawn nodes, moves them to and from the preset file,
 * copies waves out of level files, and edits their spawn settings. A node learns its monsters by
 * polling its children on one timer and pushes its settings or removes itself on another, so the
 * panels only create a node and parent monsters to it. Saving runs from live nodes through a fresh
 * read of the file to a full rewrite, and the row list is then rebuilt from disk. Loading and
 * importing go the other way, through PlaceMonster and SetSpawnSettings. The settings box points
 * at either one node or one lone monster.
 */
#include "editor/spawn_nodes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/editor_notices.h"
#include "editor/number_inputs.h"
#include "editor/placement_tools.h"
#include "core/texts.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "levels/level_json.h"
#include "monsters/monster_health.h"

// [SECTION] SpawnNode   [SECTION] presets   [SECTION] wave import   [SECTION] settings box

// ---------------------------------------------------------------------------------------------
// [SECTION] SpawnNode
// ---------------------------------------------------------------------------------------------
void SpawnNode::Awake() {
  // The two timers in Start refer to these methods by name, so the names have to be registered
  // here first and must match the strings there.
  Expose("Update02", [this] { Update02(); });
  Expose("DesMEME", [this] { DesMEME(); });
}

void SpawnNode::Start() {
  // The two timers interleave: Update02 runs at about 0.1, 0.3, 0.5 s and DesMEME at 0.2, 0.4, 0.6
  // s. Each push therefore works on a monster list gathered about 0.1 s earlier, and the first
  // push already has one.
  InvokeRepeating("Update02", 0.1f, 0.2f);
  InvokeRepeating("DesMEME", 0.2f, 0.2f);
}

// Rebuilds both lists from the children, inactive ones included, so monHPs and MonsPos stay index
// for index in step. MonId ends as the id of the last monster visited; with no monsters it keeps
// its former value.
void SpawnNode::Update02() {
  MonsPos.clear();
  monHPs.clear();
  for (MonsterHealth* hp : gameObject().GetComponentsInChildren<MonsterHealth>(true)) {
    monHPs.push_back(hp);
    MonsPos.push_back(hp->transform().position());
    MonId = hp->id;
  }
}

void SpawnNode::DesMEME() {
  // With AllEdit on, the node's settings win: a value written only to a monster is replaced at the
  // next tick, so a change has to go to the node as well.
  if (AllEdit) {
    for (const auto& r : monHPs) {
      // A monster may have been destroyed since Update02 last filled the list, so each ref is
      // checked before use.
      if (MonsterHealth* hp = r.get()) {
        hp->WaitTimeS = WaitTimeS;
        hp->CountS = CountS;
        hp->RepeatCountTime = RepeatCountTime;
      }
    }
  }
  // A node lives only as long as it has children. Whoever creates one must parent something to it
  // before the first tick, about 0.2 s after Start, or it is removed.
  if (transform().childCount() == 0) eng::Destroy(gameObject());
}

std::vector<SpawnNode*> SpawnNode::All() {
  std::vector<SpawnNode*> out;
  // Nodes that are inactive in the hierarchy are left out, so they are neither saved into a preset
  // nor reachable with Step.
  for (eng::Component* c : eng::AllComponents())
    if (auto* n = dynamic_cast<SpawnNode*>(c); n && n->gameObject().activeInHierarchy()) out.push_back(n);
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] presets
// ---------------------------------------------------------------------------------------------
namespace {
std::string N(int v) { return std::to_string(v); }

// A node of `tpl` at `at` holding monsters of kind `kind` at `points`, with one setting.
SpawnNode* MakeNode(const std::string& tpl, eng::Vec2 at) {
  // Gives back only the node itself; callers add the monsters. The result is nullptr when the
  // template yields no object or the object carries no SpawnNode, and callers must check for it.
  eng::GameObject* g = eng::Instantiate(tpl, at);
  return g ? g->GetComponent<SpawnNode>() : nullptr;
}
}  // namespace

namespace editor {
// Never fails outright: each problem gives an empty list. `malformed` tells an unreadable file
// from a missing one, which leaves it false. Outside a development run the file is not looked at.
std::vector<SpawnNodePreset> ReadPresets(bool* malformed) {
  if (malformed) *malformed = false;
  if (!LevelJson::DevRun()) return {};
  const std::string path = LevelJson::SpawnNodePresetsPath();
  if (!eng::Files::Exists(path)) {
    eng::Log::Error("没有节点文件 " + path + ", 当作空列表 (第一次保存时创建)");
    return {};
  }
  std::optional<std::vector<SpawnNodePreset>> all = LevelJson::GetSpawnNodePresets();
  if (!all) {
    if (malformed) *malformed = true;
    eng::Log::Error("节点文件 " + path + " 读不懂, 当作空列表");
    return {};
  }
  return *all;
}

// Writes the whole list, so callers pass every preset they want to keep. It does not check for a
// development run itself; Save and Delete do that through Writable first.
bool SavePresets(const std::vector<SpawnNodePreset>& presets) {
  bool malformed = false;
  const std::string path = LevelJson::SpawnNodePresetsPath();
  if (eng::Files::Exists(path) && !LevelJson::GetSpawnNodePresets()) malformed = true;
  if (malformed) {
    // the unreadable file is kept beside the new one, never overwritten
    const std::string aside = path + ".broken";
    std::error_code ec;
    // MoveNoReplace will not move onto an existing file, so an earlier .broken has to go first;
    // only the latest unreadable file is kept. The error code stops a missing file or a failed
    // removal from throwing, and a leftover then shows up as a failed move below.
    std::filesystem::remove(aside, ec);
    if (eng::Files::MoveNoReplace(path, aside) != eng::Files::MoveResult::Moved) {
      eng::Log::Error("节点文件 " + path + " 读不懂, 也移不开: 没有保存");
      return false;
    }
    eng::Log::Error("读不懂的节点文件留在 " + aside);
  }
  return LevelJson::SaveSpawnNodePresets(presets);
}
}  // namespace editor

void SpawnNodePresets::Awake() { _spawnNodePresets = this; }

void SpawnNodePresets::Start() {
  if (eng::Button* b = savePresetsButton.get()) b->onClick.AddListener([this] { Save(); });
  ShowList();
}

// The gate for operations that change the file. Load does not need it, since it only reads.
bool SpawnNodePresets::Writable() {
  if (LevelJson::DevRun()) return true;
  eng::Log::Info(editor::kReadOnlyNotice);
  return false;
}

int SpawnNodePresets::rows() const {
  const eng::RectTransform* list = presetList.get();
  return list ? list->transform().childCount() : 0;
}

void SpawnNodePresets::ShowList() {
  eng::RectTransform* list = presetList.get();
  if (list) {
    // The children are collected before any is destroyed, because destroying them at once shrinks
    // the list being indexed. Immediate destruction also keeps old rows from being counted or
    // shown beside the new ones.
    std::vector<eng::GameObject*> old;
    for (int i = 0; i < list->transform().childCount(); ++i) old.push_back(&list->transform().GetChild(i)->gameObject());
    for (eng::GameObject* g : old) eng::DestroyImmediate(g);
  }
  std::optional<std::vector<SpawnNodePreset>> presets = editor::ReadPresets();
  if (presets->empty()) {
    if (list) list->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, 0);
    eng::Log::Info("没有发现节点");
    return;
  }
  for (size_t i = 0; i < presets->size(); ++i) {
    if (!list) break;
    eng::GameObject* g = eng::Instantiate(row, &list->transform());
    if (!g) break;
    auto* r = g->GetComponent<SpawnNodeBadge>();
    if (!r) continue;
    // The number is the preset's 1-based place in the file when the list was built. An insert or
    // erase shifts the places after it, so each change to the file must be followed by ShowList or
    // the buttons act on the wrong preset.
    r->number = int(i) + 1;
    r->ownerPresets = this;
    if (eng::Text* t = r->id.get()) t->SetText(N(int(i) + 1));
    if (eng::Text* t = r->myTxt.get()) t->SetText((*presets)[i].name);
    // Rows are set at the middle of their 60-unit slots: three presets give y of -30, -90 and -150
    // in a list 180 high.
    if (auto* rt = g->GetComponent<eng::RectTransform>())
      rt->SetAnchoredPosition({0, -editor::kPresetRowHeight * (float(i) + 0.5f)});
  }
  if (list) list->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, editor::kPresetRowHeight * float(presets->size()));
  eng::Log::Info("共保存了:" + N(int(presets->size())) + "个,节点");
}

void SpawnNodePresets::Save() {
  const std::vector<SpawnNode*> nodes = SpawnNode::All();
  if (nodes.empty()) {
    eng::Log::Info("场上未发现节点");
    return;
  }
  if (!Writable()) return;
  // One preset holds one state per active node. Each state has a single kind and a single set of
  // settings, taken from the node and not from its monsters.
  SpawnNodePreset preset;
  const std::string typed = editor::InputText(presetName);
  preset.name = typed.empty() ? "没有名字" : typed;
  for (SpawnNode* n : nodes) {
    n->Update02();  // the positions as they stand now, not 0.2 s ago
    SpawnNodeState st;
    st.MonID = n->MonId;
    st.MonAI = n->MonAi;
    st.BirthTime = n->WaitTimeS;
    st.repeatCount = n->CountS;
    st.repeatCountTime = n->RepeatCountTime;
    for (eng::Vec2 p : n->MonsPos) {
      st.MonsPosS.push_back({p.x, p.y});
      eng::Log::Info("x:" + editor::FloatText(p.x) + " y:" + editor::FloatText(p.y));
    }
    preset.nodeStates.push_back(std::move(st));
  }
  // The file is read again here so that the rewrite carries over what is on disk now. If it cannot
  // be read, the list starts empty and SavePresets moves the old file aside.
  std::vector<SpawnNodePreset> all = editor::ReadPresets();
  // The newest preset goes to the front: it becomes number 1 and the former number 1 becomes
  // number 2.
  all.insert(all.begin(), std::move(preset));
  if (!editor::SavePresets(all)) {
    eng::Log::Error("节点保存失败, 文件未改动");
    return;
  }
  ShowList();
}

void SpawnNodePresets::Load(int n) {
  UnsavedWarning::Show();
  std::optional<std::vector<SpawnNodePreset>> all = editor::ReadPresets();
  if (n < 1 || n > int(all->size())) {
    eng::Log::Error("节点 " + N(n) + " 不存在");
    return;
  }
  for (const SpawnNodeState& st : (*all)[size_t(n - 1)].nodeStates) {
    // The node stands at its first monster's position. A state without positions yields a node
    // with no monsters, which DesMEME removes if it has no other children.
    const eng::Vec2 at = st.MonsPosS.empty() ? eng::Vec2{} : eng::Vec2{st.MonsPosS[0].x, st.MonsPosS[0].y};
    SpawnNode* node = MakeNode(nodeTemplate, at);
    if (!node) return;
    // AllEdit makes the node keep its monsters on the saved settings. The node's fields are filled
    // before any monster is placed, so its first push already carries the saved values and not the
    // defaults.
    node->AllEdit = true;
    node->MonAi = st.MonAI;
    node->CountS = st.repeatCount;
    node->MonId = st.MonID;
    node->RepeatCountTime = st.repeatCountTime;
    node->WaitTimeS = st.BirthTime;
    for (const SpawnNodePoint& p : st.MonsPosS) {
      eng::GameObject* g = editor::PlaceMonster(st.MonID, {p.x, p.y}, &node->transform());
      // Sets the values at once instead of waiting for the node's first push. PlaceMonster gives
      // nullptr for a kind outside 1..8, and that monster is skipped.
      if (g) editor::SetSpawnSettings(*g, st.BirthTime, st.repeatCount, st.repeatCountTime);
    }
  }
}

void SpawnNodePresets::Delete(int n) {
  if (!Writable()) return;
  std::vector<SpawnNodePreset> all = editor::ReadPresets();
  // An unreadable file reads as empty, so every number is refused here and the file stays as it
  // is.
  if (n < 1 || n > int(all.size())) {
    eng::Log::Error("节点 " + N(n) + " 不存在");
    return;
  }
  all.erase(all.begin() + (n - 1));
  if (!editor::SavePresets(all)) eng::Log::Error("节点保存失败, 文件未改动");
  ShowList();
}

// ShowList sets the number and the owner after creating the row, so the handlers read both when
// the button is pressed and do not capture them here.
void SpawnNodeBadge::Start() {
  if (eng::Button* b = loadPresetButton.get())
    b->onClick.AddListener([this] {
      if (SpawnNodePresets* p = ownerPresets.get()) p->Load(number);
    });
  if (eng::Button* b = deletePresetButton.get())
    b->onClick.AddListener([this] {
      // the list is rebuilt (and this row destroyed) by the delete: act through the panel
      if (SpawnNodePresets* p = ownerPresets.get()) p->Delete(number);
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] wave import
// ---------------------------------------------------------------------------------------------
void WaveImport::Start() {
  if (eng::Button* b = importButton.get()) b->onClick.AddListener([this] { Import(); });
}

void WaveImport::Import() {
  const std::optional<int> lv = editor::ParseInt(editor::InputText(level));
  const std::optional<int> wave = editor::ParseInt(editor::InputText(bo));
  if (!lv || !wave) {
    eng::Log::Info("输入正确的关卡和波次");
    return;
  }
  // Levels of 0 or below are turned away before the file lookup; a level that is missing and one
  // that cannot be read both end in the same error.
  std::optional<LevelFileData> d = *lv > 0 && LevelJson::LevelExists(*lv) ? LevelJson::GetLevelData(*lv) : std::nullopt;
  if (!d) {
    eng::Log::Error("关卡 " + N(*lv) + " 不存在");
    return;
  }
  // The imported entries may differ in delay, copies and interval, so the settings go to each
  // monster and the node's own fields are left alone. This relies on a template with AllEdit off;
  // otherwise the node would push its own values over them.
  SpawnNode* node = MakeNode(nodeTemplate, {});
  if (!node) return;
  int count = 0;
  for (const SpawnEntry& m : d->Mons) {
    if (m.bo_ID != *wave) continue;
    eng::GameObject* g = editor::PlaceMonster(m.MonID, {m.x, m.y}, &node->transform());
    if (!g) continue;
    editor::SetSpawnSettings(*g, m.BirthTime, m.repeatCount, m.repeatCountTime);
    ++count;
  }
  eng::Log::Info("导入第 " + N(*lv) + " 关第 " + N(*wave) + " 波: " + N(count) + " 只怪");
  if (SpawnNodeSettings* box = SpawnNodeSettings::_settings.get()) box->Select(node);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] settings box
// ---------------------------------------------------------------------------------------------
void SpawnNodeSettings::Awake() { _settings = this; }

void SpawnNodeSettings::Start() {
  if (eng::Button* b = prev.get()) b->onClick.AddListener([this] { Step(-1); });
  if (eng::Button* b = next.get()) b->onClick.AddListener([this] { Step(1); });
  if (eng::Button* b = apply.get()) b->onClick.AddListener([this] { Apply(); });
}

// Keeps at most one of node_ and monster_ set, which Fill, Apply and Title rely on. Passing
// nullptr clears the choice but leaves the text in the fields.
void SpawnNodeSettings::Select(SpawnNode* n) {
  node_ = n;
  monster_.reset();
  Fill();
}

void SpawnNodeSettings::SelectMonster(eng::GameObject* m) {
  if (!m) return;
  eng::Transform* parent = m->transform().parent();
  // Only the direct parent is examined. A monster in a node selects that node, because with
  // AllEdit on its own settings would soon be overwritten.
  if (SpawnNode* n = parent ? parent->gameObject().GetComponent<SpawnNode>() : nullptr) {
    Select(n);
    return;
  }
  node_.reset();
  monster_ = m;
  Fill();
}

void SpawnNodeSettings::Step(int delta) {
  const std::vector<SpawnNode*> all = SpawnNode::All();
  if (all.empty()) {
    Select(nullptr);
    return;
  }
  // -1 means no listed node is chosen, as when a single monster is selected; stepping forward then
  // starts at the first node and stepping back at the last.
  int at = -1;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == node_.get()) at = int(i);
  // Adding the size keeps the left side of % from going negative: with 4 nodes, stepping back from
  // index 0 gives (0 - 1 + 4) % 4 = 3, and forward from 3 gives 8 % 4 = 0.
  at = at < 0 ? (delta > 0 ? 0 : int(all.size()) - 1) : (at + delta + int(all.size())) % int(all.size());
  Select(all[size_t(at)]);
}

// Runs only when the selection changes, not each frame, so it does not overwrite what is being
// typed.
void SpawnNodeSettings::Fill() {
  float w = 0, r = 0;
  int c = 1;
  if (SpawnNode* n = node_.get()) {
    w = n->WaitTimeS;
    c = n->CountS;
    r = n->RepeatCountTime;
  } else if (eng::GameObject* m = monster_.get()) {
    if (const MonsterHealth* hp = m->GetComponent<MonsterHealth>()) {
      w = hp->WaitTimeS;
      c = hp->CountS;
      r = hp->RepeatCountTime;
    }
  } else {
    return;
  }
  if (eng::InputField* f = waitTime.get()) f->SetText(editor::FloatText(w));
  if (eng::InputField* f = count.get()) f->SetText(N(c));
  if (eng::InputField* f = repeatTime.get()) f->SetText(editor::FloatText(r));
}

void SpawnNodeSettings::Apply() {
  SpawnNode* n = node_.get();
  eng::GameObject* m = monster_.get();
  if (!n && !m) {
    eng::Log::Info("先选一个节点或怪物");
    return;
  }
  // The current values come first and a field replaces its value only if it parses; negatives
  // become 0. With a delay of 2, 3 copies and an interval of 0.5, the entries "abc", "-4" and "1"
  // give 2, 0 and 1.
  float w = 0, r = 0;
  int c = 1;
  if (n) {
    w = n->WaitTimeS, c = n->CountS, r = n->RepeatCountTime;
  } else if (const MonsterHealth* hp = m->GetComponent<MonsterHealth>()) {
    w = hp->WaitTimeS, c = hp->CountS, r = hp->RepeatCountTime;
  }
  if (auto v = editor::ParseFloat(editor::InputText(waitTime))) w = std::max(0.f, *v);
  if (auto v = editor::ParseInt(editor::InputText(count))) c = std::max(0, *v);
  if (auto v = editor::ParseFloat(editor::InputText(repeatTime))) r = std::max(0.f, *v);
  if (n) {
    // The node has to take the values too: with AllEdit on, its next push would otherwise put the
    // old ones back on the monsters.
    n->WaitTimeS = w;
    n->CountS = c;
    n->RepeatCountTime = r;
    // a node that keeps its monsters' own settings (an imported wave) takes them as told too
    for (MonsterHealth* hp : n->gameObject().GetComponentsInChildren<MonsterHealth>(true)) editor::SetSpawnSettings(hp->gameObject(), w, c, r);
  } else {
    editor::SetSpawnSettings(*m, w, c, r);
  }
  eng::Log::Info("出怪设置: 延迟 " + editor::FloatText(w) + " 秒, " + N(c) + " 只, 间隔 " + editor::FloatText(r) + " 秒");
}

std::string SpawnNodeSettings::Title() const {
  if (SpawnNode* n = node_.get()) {
    const std::vector<SpawnNode*> all = SpawnNode::All();
    // The place is 1-based and stays 0 if the node is not among the active ones. The second of
    // three nodes with five children gives 2, 3 and 5.
    int at = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == n) at = int(i) + 1;
    return core::text::Format("editor.node_title", {N(at), N(int(all.size())), N(n->transform().childCount())});
  }
  if (eng::GameObject* m = monster_.get()) {
    const MonsterHealth* hp = m->GetComponent<MonsterHealth>();
    return core::text::Format("editor.monster_title", {N(hp ? hp->id : 0)});
  }
  return core::text::Get("editor.no_node");
}

void SpawnNodeSettings::LateUpdate() {
  // The title is worked out every frame because nodes and children come and go without telling
  // this box; the text is set only when the result differs from the last one shown.
  const std::string t = Title();
  if (t == shown_) return;
  shown_ = t;
  if (eng::Text* text = title.get()) text->SetText(t);
}
