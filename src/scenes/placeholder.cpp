// replaced by the scene builders
namespace game { void Placeholder() {} }
