/*
 * Builds an AnimatorController from JSON text, turning the names authors write into indices. Parse
 * reads parameters, then clips, then states, and transitions last, because each stage looks up
 * names stored by the stages before it. A fault inside one element is dealt with on the spot, by
 * dropping the element or putting in a default, and messages go through a shared Ctx that prefixes
 * the source name. Parse gives up with nullptr on unparsable JSON, a root that is not an object,
 * or a result with no states. LoadFile reads a file into memory and hands the text to Parse.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

#include "engine/json/JsonDocument.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace ash {
namespace {

using json::JsonValue;
using Kind = JsonValue::Kind;

constexpr const char* kLog = "anim";
// Below this a looping clip would need thousands of passes per frame.
constexpr float kMinClipLength = 1e-3f;

// Holds a view of the source name, not a copy, so it must not outlive the string passed to Parse.
struct Ctx {
    std::string_view source;
    template <class... A>
    void Error(fmt::format_string<A...> f, A&&... args) const {
        ASH_LOG_ERROR(kLog, "{}: {}", source, fmt::format(f, std::forward<A>(args)...));
    }
};

// Accepts exactly three numbers, so [1, 2] fails. `out` is written after all three have been read,
// so a failure leaves it untouched.
bool readVec3(JsonValue j, glm::vec3& out) {
    if (j.GetKind() != Kind::Array || j.Size() != 3) return false;
    glm::vec3 v;
    for (size_t i = 0; i < 3; ++i)
        if (j.At(i).GetFloat(v[int(i)]) != json::ReadStatus::Ok) return false;
    out = v;
    return true;
}

bool isNumber(JsonValue j) { return j.GetKind() == Kind::Number; }

// An absent key and a value of the wrong type both give the fallback, with no message. Callers
// that must tell them apart test isNumber first, as parseCurve does for "t".
float number(JsonValue obj, const char* key, float fallback) {
    float value = fallback;
    return obj.Find(key).GetFloat(value) == json::ReadStatus::Ok ? value : fallback;
}

bool flag(JsonValue obj, const char* key, bool fallback) {
    bool value = fallback;
    return obj.Find(key).GetBool(value) == json::ReadStatus::Ok ? value : fallback;
}

// Failure comes back as an empty string, so an authored "" counts the same as a missing key;
// callers test for empty.
std::string text(JsonValue obj, const char* key) {
    std::string value;
    return obj.Find(key).GetString(value) == json::ReadStatus::Ok ? value : std::string();
}

bool isObject(JsonValue j) { return j.GetKind() == Kind::Object; }
bool isArray(JsonValue j) { return j.GetKind() == Kind::Array; }

// Returns true only when the curve has at least one key, which parseClip relies on when it calls
// keys.back(). After false the curve may be half filled and has to be thrown away.
bool parseCurve(const Ctx& ctx, JsonValue j, const std::string& where, AnimCurve& curve) {
    if (!isObject(j)) {
        ctx.Error("{}: a curve must be an object; dropped", where);
        return false;
    }
    curve.path = text(j, "node");
    const std::string property = text(j, "property");
    if (property == "position") {
        curve.property = AnimProperty::LocalPosition;
    } else if (property == "rotation") {
        curve.property = AnimProperty::LocalRotation;
    } else if (property == "scale") {
        curve.property = AnimProperty::LocalScale;
    } else {
        ctx.Error("{}.property: '{}' is not position, rotation or scale; curve dropped", where, property);
        return false;
    }
    // An absent key means linear without a message. A key that is present but not a string reads
    // as "", reaches the last branch and is logged before linear is used.
    const std::string interp = j.Find("interpolation") ? text(j, "interpolation") : "linear";
    if (interp == "linear") {
        curve.interpolation = Interpolation::Linear;
    } else if (interp == "smooth") {
        curve.interpolation = Interpolation::Smooth;
    } else if (interp == "step") {
        curve.interpolation = Interpolation::Step;
    } else {
        ctx.Error("{}.interpolation: unknown '{}'; linear used", where, interp);
        curve.interpolation = Interpolation::Linear;
    }
    const JsonValue keys = j.Find("keys");
    if (!isArray(keys) || keys.Size() == 0) {
        ctx.Error("{}.keys: missing or empty; curve dropped", where);
        return false;
    }
    for (size_t k = 0; k < keys.Size(); ++k) {
        const JsonValue key = keys.At(k);
        Keyframe kf;
        if (!isObject(key) || !isNumber(key.Find("t")) || !readVec3(key.Find("v"), kf.value)) {
            ctx.Error("{}.keys[{}]: needs \"t\" (seconds) and \"v\" ([x, y, z]); key dropped", where, k);
            continue;
        }
        // Negative times move to the start: -0.5 becomes 0.
        kf.time = std::max(number(key, "t", 0.f), 0.f);
        curve.keys.push_back(kf);
    }
    // The array had entries, but each of them may have been dropped above; those were already
    // logged one by one.
    if (curve.keys.empty()) return false;
    // Sorting puts the latest key last, where parseClip looks for the default length. The stable
    // sort keeps keys with equal times in authored order.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

// `index` is the position in the JSON array and serves messages only. Once a clip has been dropped
// it no longer matches the position in out.clips.
void parseClip(const Ctx& ctx, JsonValue j, size_t index, AnimatorController& out) {
    const std::string where = fmt::format("clips[{}]", index);
    if (!isObject(j) || text(j, "name").empty()) {
        ctx.Error("{}: a clip needs a \"name\"; dropped", where);
        return;
    }
    AnimationClip clip;
    clip.name = text(j, "name");
    // The first clip of a name wins, so a state's clip name resolves to a single index.
    if (out.FindClip(clip.name) >= 0) {
        ctx.Error("{}: a second clip named '{}'; dropped", where, clip.name);
        return;
    }
    clip.loop = flag(j, "loop", true);
    if (const JsonValue curves = j.Find("curves"); isArray(curves)) {
        for (size_t c = 0; c < curves.Size(); ++c) {
            AnimCurve curve;
            if (parseCurve(ctx, curves.At(c), fmt::format("{}.curves[{}]", where, c), curve))
                clip.curves.push_back(std::move(curve));
        }
    }
    // The default length is the latest key of all the curves: curves ending at 0.8 and 1.2 give
    // 1.2.
    float lastKey = 0.f;
    for (const auto& c : clip.curves) lastKey = std::max(lastKey, c.keys.back().time);
    clip.length = number(j, "length", lastKey);
    // Written as a negated comparison so that NaN is caught too. A clip whose keys all sit at 0
    // gets a default length of 0 and ends up with 1 s. This must come before the events, which are
    // clamped to the final length.
    if (!(clip.length >= kMinClipLength)) {
        ctx.Error("{}.length: {} is too short (or missing with no keys); 1 s used", where, clip.length);
        clip.length = 1.f;
    }
    if (const JsonValue events = j.Find("events"); isArray(events)) {
        for (size_t e = 0; e < events.Size(); ++e) {
            const JsonValue ev = events.At(e);
            AnimEvent event;
            event.method = text(ev, "method");
            if (event.method.empty() || !isNumber(ev.Find("time"))) {
                ctx.Error("{}.events[{}]: needs \"time\" and \"method\"; dropped", where, e);
                continue;
            }
            event.time = number(ev, "time", 0.f);
            // In a clip of length 2, an event at 2.5 moves to 2 and one at -1 moves to 0; both are
            // kept.
            if (event.time < 0.f || event.time > clip.length) {
                ctx.Error("{}.events[{}]: time {} is outside the clip (0..{}); clamped", where, e, event.time,
                          clip.length);
                event.time = std::clamp(event.time, 0.f, clip.length);
            }
            int64_t integer = 0;
            float real = 0.f;
            std::string words;
            // The first key that reads successfully wins, in the order int, float, string, and the
            // others are ignored. The limits passed to GetInt ensure the narrowing cast to int
            // keeps the value. With none of the three, the event keeps its default argument.
            if (ev.Find("int").GetInt(INT_MIN, INT_MAX, integer) == json::ReadStatus::Ok) {
                event.arg = int(integer);
            } else if (ev.Find("float").GetFloat(real) == json::ReadStatus::Ok) {
                event.arg = real;
            } else if (ev.Find("string").GetString(words) == json::ReadStatus::Ok) {
                event.arg = std::move(words);
            }
            clip.events.push_back(std::move(event));
        }
        // Events sharing a time stay in authored order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    out.clips.push_back(std::move(clip));
}

// Stores an index into c.parameters, so that list must be complete and keep its order from here
// on. False makes the caller drop the whole transition.
bool parseCondition(const Ctx& ctx, JsonValue j, const std::string& where, const AnimatorController& c,
                    AnimCondition& out) {
    const std::string param = text(j, "param");
    out.parameter = c.FindParameter(param);
    if (out.parameter < 0) {
        ctx.Error("{}.param: no parameter '{}'", where, param);
        return false;
    }
    const AnimParamType type = c.parameters[size_t(out.parameter)].type;
    // The default suits bools and triggers only: a float or int condition without a mode becomes
    // "if" and is rejected by the check below.
    const std::string mode = j.Find("mode") ? text(j, "mode") : "if";
    if (mode == "if") {
        out.mode = ConditionMode::If;
    } else if (mode == "ifNot") {
        out.mode = ConditionMode::IfNot;
    } else if (mode == "greater") {
        out.mode = ConditionMode::Greater;
    } else if (mode == "less") {
        out.mode = ConditionMode::Less;
    } else if (mode == "equals") {
        out.mode = ConditionMode::Equals;
    } else if (mode == "notEqual") {
        out.mode = ConditionMode::NotEqual;
    } else {
        ctx.Error("{}.mode: unknown '{}'", where, mode);
        return false;
    }
    const bool flag = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
    // Bools and triggers take if/ifNot, numbers take the comparisons. Two further pairs are
    // refused: ifNot on a trigger, and equals or notEqual on a float. So "equals" passes for an
    // int parameter and fails for a float one.
    if (flag != flagMode || (type == AnimParamType::Trigger && out.mode == ConditionMode::IfNot) ||
        (type == AnimParamType::Float && (out.mode == ConditionMode::Equals || out.mode == ConditionMode::NotEqual))) {
        ctx.Error("{}.mode: '{}' does not apply to parameter '{}'", where, mode, param);
        return false;
    }
    // A missing value gives 0, so "greater" on its own compares against 0.
    out.threshold = number(j, "value", 0.f);
    return true;
}

void parseTransition(const Ctx& ctx, JsonValue j, size_t index, AnimatorController& c) {
    const std::string where = fmt::format("transitions[{}]", index);
    if (!isObject(j)) {
        ctx.Error("{}: must be an object; dropped", where);
        return;
    }
    AnimTransition t;
    const std::string from = text(j, "from");
    const std::string to = text(j, "to");
    // kAnyState is -1, the same value FindState returns for an unknown name. "*" therefore has to
    // be recognised first, and a failed lookup must return before t.from is used.
    if (from == "*") {
        t.from = AnimTransition::kAnyState;
    } else if ((t.from = c.FindState(from)) < 0) {
        ctx.Error("{}.from: no state '{}'; dropped", where, from);
        return;
    }
    if ((t.to = c.FindState(to)) < 0) {
        ctx.Error("{}.to: no state '{}'; dropped", where, to);
        return;
    }
    if (const JsonValue conditions = j.Find("conditions"); isArray(conditions)) {
        for (size_t k = 0; k < conditions.Size(); ++k) {
            AnimCondition cond;
            if (!parseCondition(ctx, conditions.At(k), fmt::format("{}.conditions[{}]", where, k), c, cond)) {
                // Firing with a condition missing would be worse than never firing.
                ctx.Error("{}: dropped because of its condition", where);
                return;
            }
            t.conditions.push_back(cond);
        }
    }
    // The presence of the key turns the exit time on, whatever its value: a non-number gives 1, a
    // negative gives 0. There is no upper limit, so 2.5 is kept.
    if (j.Find("exitTime")) {
        t.hasExitTime = true;
        t.exitTime = std::max(number(j, "exitTime", 1.f), 0.f);
    }
    // Also catches a "conditions" value that is not an array, since the block above skips it and
    // leaves the list empty.
    if (!t.hasExitTime && t.conditions.empty()) {
        ctx.Error("{}: neither conditions nor an exit time, it would fire at once; dropped", where);
        return;
    }
    t.duration = std::max(number(j, "duration", 0.f), 0.f);
    t.offset = std::clamp(number(j, "offset", 0.f), 0.f, 1.f);
    t.canTransitionToSelf = flag(j, "canTransitionToSelf", false);
    // The id is taken before the push, so it is the index the transition is about to get. Ids only
    // grow, which keeps each list below in authored order. `t` has been moved from by then, so
    // `from` is read from the stored element.
    const int id = int(c.transitions.size());
    c.transitions.push_back(std::move(t));
    if (c.transitions.back().from == AnimTransition::kAnyState) {
        c.anyStateTransitions.push_back(id);
    } else {
        c.states[size_t(c.transitions.back().from)].transitions.push_back(id);
    }
}

}  // namespace

// Returns the first exact match or -1. Parse refuses empty names, so a transition with no "from"
// or "to" looks up "" and finds nothing.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}
// Parse also calls this while the list is still growing, to detect repeated names.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}
int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view sourceName) {
    const Ctx ctx{sourceName};
    json::JsonDocument document;
    if (!document.Parse(text)) {
        ctx.Error("{}; no controller", document.Error());
        return nullptr;
    }
    const JsonValue doc = document.Root();
    if (!isObject(doc)) {
        ctx.Error("not a JSON object; no controller");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // Copied because the controller outlives the view passed in.
    c->source = std::string(sourceName);

    if (const JsonValue params = doc.Find("parameters"); isArray(params)) {
        for (size_t i = 0; i < params.Size(); ++i) {
            const JsonValue p = params.At(i);
            AnimParameter param;
            // The ash:: qualifier is needed because this function's `text` parameter hides the
            // helper.
            param.name = ash::text(p, "name");
            const std::string type = ash::text(p, "type");
            // Dropped entries take no index: if parameters[1] is dropped, parameters[2] is stored
            // at index 1. Conditions use the stored index.
            if (param.name.empty() || c->FindParameter(param.name) >= 0) {
                ctx.Error("parameters[{}]: missing or repeated name; dropped", i);
                continue;
            }
            if (type == "bool") {
                param.type = AnimParamType::Bool;
                param.defaultValue = flag(p, "default", false) ? 1.f : 0.f;
            } else if (type == "trigger") {
                param.type = AnimParamType::Trigger;
            } else if (type == "float") {
                param.type = AnimParamType::Float;
                param.defaultValue = number(p, "default", 0.f);
            } else if (type == "int") {
                param.type = AnimParamType::Int;
                // Truncates towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
                param.defaultValue = float(int(number(p, "default", 0.f)));
            } else {
                ctx.Error("parameters[{}].type: '{}' is not bool, float, int or trigger; dropped", i, type);
                continue;
            }
            c->parameters.push_back(std::move(param));
        }
    }
    if (const JsonValue clips = doc.Find("clips"); isArray(clips)) {
        for (size_t i = 0; i < clips.Size(); ++i) parseClip(ctx, clips.At(i), i, *c);
    }
    if (const JsonValue states = doc.Find("states"); isArray(states)) {
        for (size_t i = 0; i < states.Size(); ++i) {
            const JsonValue s = states.At(i);
            AnimState state;
            state.name = ash::text(s, "name");
            if (state.name.empty() || c->FindState(state.name) >= 0) {
                ctx.Error("states[{}]: missing or repeated name; dropped", i);
                continue;
            }
            const std::string clip = ash::text(s, "clip");
            // No clip name leaves -1 silently; an unknown one is logged and also gives -1. The
            // state is kept either way, so transitions naming it still resolve.
            if (!clip.empty() && (state.clip = c->FindClip(clip)) < 0)
                ctx.Error("states[{}].clip: no clip '{}'; the state plays nothing", i, clip);
            state.speed = std::max(number(s, "speed", 1.f), 0.f);
            const std::string speedParam = ash::text(s, "speedParameter");
            if (!speedParam.empty()) {
                state.speedParameter = c->FindParameter(speedParam);
                // The index test must come first, as -1 cannot be used to look up the type.
                if (state.speedParameter < 0 ||
                    c->parameters[size_t(state.speedParameter)].type != AnimParamType::Float) {
                    ctx.Error("states[{}].speedParameter: no float parameter '{}'; ignored", i, speedParam);
                    state.speedParameter = -1;
                }
            }
            c->states.push_back(std::move(state));
        }
    }
    // Past this point states[0] exists, which the default state fallback needs.
    if (c->states.empty()) {
        ctx.Error("no states; no controller");
        return nullptr;
    }
    const std::string def = ash::text(doc, "defaultState");
    // A missing name picks the first state without a message; an unknown one gives -1 and is
    // logged below.
    c->defaultState = def.empty() ? 0 : c->FindState(def);
    if (c->defaultState < 0) {
        ctx.Error("defaultState: no state '{}'; '{}' used", def, c->states[0].name);
        c->defaultState = 0;
    }
    if (const JsonValue transitions = doc.Find("transitions"); isArray(transitions)) {
        for (size_t i = 0; i < transitions.Size(); ++i) parseTransition(ctx, transitions.At(i), i, *c);
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ASH_LOG_ERROR(kLog, "{}: cannot be read; no controller", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until Parse returns, long enough for the view Parse takes of it.
    return Parse(text.str(), path);
}

}  // namespace ash
