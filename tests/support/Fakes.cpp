// The fakes of the ports.
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QFile>

namespace fakes {

// The map is keyed by non-const timers, hence the cast; a timer that is not armed gives -1.
std::int64_t VirtualClock::dueTime(const ui::Timer* timer) const {
  auto it = due_.find(const_cast<ui::Timer*>(timer));
  return it == due_.end() ? -1 : it->second.first;
}

// Each call uses up one queued lateness, so the entries go to successive wake-ups in order; with
// none queued a wake-up is on time.
int VirtualClock::late() {
  if (lateWakeups.empty()) return 0;
  const int ms = lateWakeups.front();
  lateWakeups.pop_front();
  return ms;
}

void VirtualClock::advanceTo(std::int64_t target) {
  for (;;) {
    auto next = due_.end();
    for (auto it = due_.begin(); it != due_.end(); ++it)
      if (it->second.first <= target && (next == due_.end() || it->second < next->second)) next = it;
    if (next == due_.end()) break;
    ui::Timer* t = next->first;
    const std::int64_t due = next->second.first;
    // The entry goes before firing so the timer can arm itself again. Example: due at 100 with 30
    // ms late gives now 130, yet fire() is told 100.
    due_.erase(next);
    now_ = qMax(now_, due + late());
    fire(*t, due);
  }
  // Time never runs backwards: a late firing past the target keeps the later time.
  now_ = qMax(now_, target);
}

void VirtualClock::advance(int ms) {
  startFresh();
  // A negative length lets no time pass.
  advanceTo(now_ + qMax(0, ms));
}

void VirtualClock::pause(int ms) {
  ++pauses;
  if (onPause) onPause(ms);
  // onPause runs before the deadline is taken, so work the hook records is already in the clock.
  const std::int64_t deadline = deadlineAfter(ms);
  startFresh();
  advanceTo(deadline);
  now_ += late();
  keepPace(deadline);
}

void VirtualClock::processEvents() {
  // The pace is kept across event handling, so events handled here do not start a fresh one.
  const auto step = pace_;
  QCoreApplication::processEvents();
  pace_ = step;
}

bool VirtualClock::runUntilIdle(std::int64_t limitMs) {
  const std::int64_t end = now_ + limitMs;
  // A timer that keeps re-arming itself ends the loop at the limit, and the result is then false.
  while (!due_.empty() && now_ < end) {
    std::int64_t next = end;
    for (const auto& [t, d] : due_) next = qMin(next, d.first);
    advance(static_cast<int>(qMax<std::int64_t>(0, next - now_)));
  }
  return due_.empty();
}

bool ScriptedDialogs::execModal(ui::Form& form) {
  shown.push_back({form.name(), form.caption(), form.clientWidth(), form.clientHeight()});
  form.resetModalResult();
  if (answers.empty()) {
    ++unanswered;
    return false;
  }
  // Each modal run uses up one scripted answer, in the order they were queued.
  Answer a = std::move(answers.front());
  answers.pop_front();
  return a(form);
}

void ScriptedDialogs::click(const QString& buttonName) {
  answers.push_back([buttonName](ui::Form& form) {
    ui::Component* c = form.find(buttonName);
    if (auto* b = dynamic_cast<ui::Control*>(c); b && b->onClick) b->onClick();
    // Read after the click, so a handler that sets the modal result decides the answer.
    return form.modalResult();
  });
}

bool ScriptedFileDialogs::execute(ui::FileDialog& dialog) {
  titles << dialog.caption();
  if (files.empty()) return false;
  QString f = files.front();
  files.pop_front();
  // An empty entry is used up as a cancel and leaves the dialog's file name untouched.
  if (f.isEmpty()) return false;
  dialog.fileName = f;
  return true;
}

bool RecordingSoundPlayer::open(const QString& path) {
  // Every path is recorded, even when opening is set to fail.
  opened << path;
  isOpen_ = openSucceeds;
  return isOpen_;
}

FakePorts installFakePorts(std::uint64_t seed) {
  ui::Ports& p = ui::ports();
  FakePorts f{};
  auto clock = std::make_unique<VirtualClock>();
  // The ports own the fakes; these raw pointers stay valid until that port is replaced.
  f.clock = clock.get();
  p.clock = std::move(clock);
  auto sound = std::make_unique<RecordingSoundPlayer>();
  f.sound = sound.get();
  p.sound = std::move(sound);
  auto dialogs = std::make_unique<ScriptedDialogs>();
  f.dialogs = dialogs.get();
  p.dialogs = std::move(dialogs);
  auto files = std::make_unique<ScriptedFileDialogs>();
  f.fileDialogs = files.get();
  p.fileDialogs = std::move(files);
  auto cursors = std::make_unique<FakeCursors>();
  f.cursors = cursors.get();
  p.cursors = std::move(cursors);
  auto random = std::make_unique<SeededRandom>(seed);
  f.random = random.get();
  p.random = std::move(random);
  auto system = std::make_unique<FakeSystem>();
  f.system = system.get();
  p.system = std::move(system);
  return f;
}

}  // namespace fakes
