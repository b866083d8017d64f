#pragma once
// The process table as the sibling restart tests see it: the running processes are set by the
// test, every kill is recorded (and succeeds), and a killed process is gone at once. A trail, when
// given, records kills and gone-checks in the order they happened.
#include <QString>
#include <vector>

#include "sibling/Processes.h"

class FakeProcessTable final : public ProcessTable {
 public:
  std::vector<ProcessEntry> entries;
  std::vector<int32_t> killed;
  std::vector<QString>* trail = nullptr;

  std::vector<ProcessEntry> list() override { return entries; }
  bool kill(int32_t pid) override {
    killed.push_back(pid);
    if (trail) trail->push_back("kill " + QString::number(pid));
    return true;
  }
  bool isRunning(int32_t pid) override {
    if (trail) trail->push_back("gone? " + QString::number(pid));
    return false;
  }
};
