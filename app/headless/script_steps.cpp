/*
 * Tells step lines from key lines and parses a step into a ScriptStep. ParseStepLine resets the
 * step, keeps the line for reports, and lets ReadStep choose a branch by the first word. The
 * helpers all draw words from the same stream, so the order of their calls is the order of words
 * on the line. Fields are filled as the words are read, so a step has meaning only when true is
 * returned.
 */
#include "app/headless/script_steps.h"

#include <cstdlib>
#include <sstream>

#include "app/headless/headless_run.h"

namespace {

struct Word {
  const char* name;
  int value;
};
constexpr Word kScenes[] = {{"title", 0}, {"map", 1},     {"mapmenu", 2}, {"challenge", 3},
                            {"free", 4},  {"replays", 5}, {"stage", 6},   {"options", 7}};

bool Number(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 0);
  // The upper bound keeps the cast to int exact and also catches the value strtol gives on
  // overflow.
  if (!end || *end || n < 0 || n > 1000000000L) return false;
  out = int(n);
  return true;
}

bool SceneKind(const std::string& text, int& out) {
  for (const Word& w : kScenes)
    if (text == w.name) {
      out = w.value;
      return true;
    }
  // Number has already refused negatives, so this leaves 0 to 7.
  return Number(text, out) && out < 8;
}

// An optional limit at the end: true when none is left or it is a positive number.
bool Limit(std::istringstream& in, int& out) {
  out = kDefaultStepLimit;
  std::string word, extra;
  // With no word left the default stands; "0" or a second word is refused.
  if (!(in >> word)) return true;
  return Number(word, out) && out > 0 && !(in >> extra);
}

bool NothingLeft(std::istringstream& in) {
  std::string extra;
  return !(in >> extra);
}

// The rest of the line after the words read, without its leading blanks.
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t at = rest.find_first_not_of(" \t");
  rest = at == std::string::npos ? std::string() : rest.substr(at);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  return rest;
}

bool ReadStep(std::istringstream& in, ScriptStep& s) {
  std::string verb, what;
  in >> verb;
  if (verb == "wait") {
    in >> what;
    // These two are handled before arg is read because their next word is already the limit: "wait
    // message 100".
    if (what == "message" || what == "ranking") {
      s.kind = what == "message" ? eStepKind::WaitMessage : eStepKind::WaitRanking;
      return Limit(in, s.nFrames);
    }
    std::string arg;
    if (!(in >> arg)) return false;
    if (what == "scene") {
      s.kind = eStepKind::WaitScene;
      return SceneKind(arg, s.nValue) && Limit(in, s.nFrames);
    }
    if (what == "state") {
      s.kind = eStepKind::WaitState;
      return Number(arg, s.nValue) && Limit(in, s.nFrames);
    }
    if (what == "dialog") {
      s.kind = eStepKind::WaitDialog;
      // Number refuses negatives, so -1 can only come from "any".
      if (arg == "any")
        s.nValue = -1;
      else if (!Number(arg, s.nValue))
        return false;
      return Limit(in, s.nFrames);
    }
    if (what == "frames") {
      s.kind = eStepKind::WaitFrames;
      // The count goes into nValue; nFrames stays 0, as this wait has no limit.
      return Number(arg, s.nValue) && s.nValue > 0 && NothingLeft(in);
    }
    return false;
  }
  if (verb == "press" || verb == "hold" || verb == "release") {
    s.kind = verb == "press" ? eStepKind::Press : verb == "hold" ? eStepKind::Hold : eStepKind::Release;
    std::string key;
    if (!(in >> key) || (s.nValue = KeyScriptCode(key)) <= 0) return false;
    s.nFrames = 2;
    std::string frames;
    // Only a press reads a count. In "hold A 5" the 5 stays in the stream and NothingLeft refuses
    // the line; "press A" keeps the 2 set above.
    if (s.kind == eStepKind::Press && (in >> frames) && (!Number(frames, s.nFrames) || s.nFrames < 1)) return false;
    return NothingLeft(in);
  }
  // The steps below take no LIMIT word, so they get the default.
  s.nFrames = kDefaultStepLimit;
  if (verb == "type") {
    s.kind = eStepKind::Type;
    std::string id;
    if (!(in >> id) || !Number(id, s.nValue)) return false;
    // Blanks inside the text are kept; only those at its ends are dropped.
    s.text = Rest(in);
    return !s.text.empty();
  }
  if (verb == "click") {
    s.kind = eStepKind::Click;
    std::string id;
    return (in >> id) && Number(id, s.nValue) && NothingLeft(in);
  }
  if (verb == "close" || verb == "end") {
    s.kind = verb == "close" ? eStepKind::Close : eStepKind::End;
    return NothingLeft(in);
  }
  if (verb == "shot" || verb == "digest") {
    s.text = Rest(in);
    // Only the exact text "stop" stops the digest; "digest stop.txt" starts one into that file.
    s.kind = verb == "shot" ? eStepKind::Shot : s.text == "stop" ? eStepKind::DigestStop : eStepKind::DigestStart;
    return !s.text.empty();
  }
  return false;
}

}  // namespace

bool IsStepLine(const std::string& line) {
  std::istringstream in(line);
  std::string first;
  // A blank line is no step. A line starting with "-5" is one, and ReadStep then refuses it.
  return (in >> first) && !(first[0] >= '0' && first[0] <= '9');
}

bool ParseStepLine(const std::string& line, int number, ScriptStep& step, std::string& error) {
  std::istringstream in(line);
  // Clears whatever an earlier use left, since ReadStep does not set every field for every kind.
  step = ScriptStep{};
  step.nLine = number;
  step.source = line;
  if (ReadStep(in, step)) return true;
  error = "script line " + std::to_string(number) + ": \"" + line + "\" is not a step";
  return false;
}

std::string StepName(const ScriptStep& step) {
  std::string text = step.source;
  const size_t at = text.find_first_not_of(" \t");
  text = at == std::string::npos ? std::string() : text.substr(at);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return "line " + std::to_string(step.nLine) + " (" + text + ")";
}
