#pragma once
// `tapstory --describe`: every component type a template can name, with its
// fields and their defaults and the methods event lists can call, as JSON.
// tools/gen_template_docs.py turns it into docs/templates.md.
#include <string>

namespace app {
std::string DescribeComponents();
}  // namespace app
