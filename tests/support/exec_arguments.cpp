// The environment and argument arrays of the programs the tests start.
#include "exec_arguments.h"

extern char** environ;

namespace tarvo::test {

namespace {

// The locale variables: left out, so that a program speaks and draws as in the C locale on every
// machine, whatever the test runner's own language, unless a test names one.
bool is_locale_variable(const std::string& name) {
  return name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0;
}

}  // namespace

std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; *e; ++e) {
    bool replaced = is_locale_variable(name_of(*e));
    for (const std::string& o : overrides) replaced |= name_of(o) == name_of(*e);
    if (!replaced) env.emplace_back(*e);
  }
  for (const std::string& o : overrides) {
    if (o.back() != '=') env.push_back(o);
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace tarvo::test
