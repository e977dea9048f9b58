#pragma once
// Modal boxes and the error report: a box takes all input until it is
// answered, while the loop goes on under it.
#include <exception>
#include <map>
#include <string>
#include <vector>

class TApplication;
class TForm;

// What the error report showed; kept for tests.
struct ErrorReport {
  std::string caption;
  std::string text;
  std::string class_name;
};

class TMessageBoxes {
 public:
  explicit TMessageBoxes(TApplication& app) : app_(app) {}

  static constexpr int kAnswerOk = 1;
  // Shows f above every window and handles messages until it is answered.
  int ShowModal(TForm* f);
  void EndModal(TForm* f, int result);
  // The answer a box got so far; 0 while it waits.
  int Result(TForm* f) const {
    auto it = results_.find(f);
    return it == results_.end() ? 0 : it->second;
  }
  // The error report: a modal box with the application title, an error icon,
  // the message (with a full stop added) and OK.
  void ShowException(const std::exception& e);
  // A box with an error icon outside of any handler (the last-resort report).
  void ShowError(const std::string& caption, const std::string& text);

  std::vector<ErrorReport> Reports;  // every report shown, for tests

 private:
  TApplication& app_;
  std::map<TForm*, int> results_;  // 0 while a box waits for its answer
};
