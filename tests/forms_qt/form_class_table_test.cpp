// The class table of config/ and the setters beside the widgets agree: a
// property the table declares is applied in exactly one way, and no setter
// names a property its class does not declare as its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "config/form_classes.h"
#include "platform/forms/common_properties.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/form_class_bindings.h"

namespace kv {
namespace {

// Window classes take their setter names from WindowSetters, other classes from the setters of
// their binding; the list keeps duplicates, so CountOf can find a property that has two setters.
std::vector<std::string_view> OwnSetterNames(FormClass cls) {
  std::vector<std::string_view> names;
  if (IsWindowClass(cls)) {
    for (const WindowSetter& setter : WindowSetters(cls)) names.push_back(setter.name);
  } else {
    for (const PropertySetter& setter : BindingOf(cls).setters) names.push_back(setter.name);
  }
  return names;
}

// Counts the entries that SameText treats as equal to name. A result of 0 means the property has
// no setter here, and 2 or more means it has several.
int CountOf(const std::vector<std::string_view>& names, std::string_view name) {
  int count = 0;
  for (std::string_view n : names) count += SameText(n, name) ? 1 : 0;
  return count;
}

// Checks each declared property against its apply kind. Own needs exactly one setter of the
// class's own. Placement and Look need one entry among the common names and none of the class's
// own. Ignored needs none at all. A second loop then checks the other way, from setters to
// declarations.
TEST(FormClassTable, EveryDeclaredPropertyHasExactlyOneWayToApply) {
  const std::vector<std::string_view> common = CommonPropertyNames();
  for (size_t i = 0; i < kFormClassCount; ++i) {
    const auto cls = static_cast<FormClass>(i);
    const std::vector<std::string_view> own = OwnSetterNames(cls);
    for (const FormPropertySpec& declared : FormClassProperties(cls)) {
      const std::string where = std::string(FormClassName(cls)) + "." + std::string(declared.name);
      const int by_own = CountOf(own, declared.name);
      const int by_common = CountOf(common, declared.name);
      switch (declared.apply) {
        case FormApply::Own:
          EXPECT_EQ(by_own, 1) << where << " has no setter of its own (or several)";
          break;
        case FormApply::Placement:
        case FormApply::Look:
          EXPECT_EQ(by_common, 1) << where << " is not applied by the common step";
          EXPECT_EQ(by_own, 0) << where << " is also applied by its class";
          break;
        case FormApply::Ignored:
          // For window classes only their own setters count against an Ignored property, while for
          // other classes a common name counts too.
          EXPECT_EQ(by_own + (IsWindowClass(cls) ? 0 : by_common), 0) << where << " is declared ignored but applied";
          break;
      }
    }
    // A setter whose name is misspelt or not declared own would never run.
    for (std::string_view name : own) {
      // FindFormProperty returns null for a name the class does not declare, and a null result
      // fails this check just as a declaration that is not Own does.
      const FormPropertySpec* declared = FindFormProperty(cls, name);
      EXPECT_TRUE(declared && declared->apply == FormApply::Own) << FormClassName(cls) << " sets undeclared " << name;
    }
  }
}

// FormClassOf finds KVThumbnail2 from an all lower-case name. For a class outside the table it
// returns something that tests false.
TEST(FormClassTable, ClassNamesAndTraits) {
  EXPECT_EQ(FormClassOf("tkvthumbnail2"), FormClass::KVThumbnail2);
  EXPECT_EQ(FormClassName(FormClass::ConfigWindow), "TfmKVConfigWindow");
  EXPECT_FALSE(FormClassOf("TStringGrid"));
  int runs_actions = 0;
  // Counts every class in the table. The expected 7 has to change whenever a class gains or loses
  // RunsActions.
  for (size_t i = 0; i < kFormClassCount; ++i) runs_actions += RunsActions(static_cast<FormClass>(i)) ? 1 : 0;
  EXPECT_EQ(runs_actions, 7);
  EXPECT_TRUE(RunsActions(FormClass::BitBtn));
  EXPECT_FALSE(RunsActions(FormClass::Button));
}

}  // namespace
}  // namespace kv
