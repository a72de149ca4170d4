// kvtool forms info: the form definitions of a form file or a screensaver.
// Further `forms` commands live in their own cmd_forms_*.cpp, register with
// KV_TOOL_COMMAND("forms NAME", ...) and load their input with forms_source.h.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "config/form_classes.h"
#include "config/form_object.h"
#include "config/form_picture.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/forms_source.h"
#include "tools/kvtool/json_writer.h"

namespace kv::tool {
namespace {

// Every name, key and text from the form data passes through Cp1252ToUtf8 before it reaches the
// JSON writer; integers, reals and booleans are written unconverted.
std::string Text(std::string_view bytes) { return Cp1252ToUtf8(bytes); }

// The lines of a CR LF joined text, each kept (an empty last one too).
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each CR LF ends one line, and whatever follows the last one becomes a final line. For example,
  // "a\r\nb\r\n" gives "a", then "b", then an empty line. Text with no CR LF gives one line, and
  // empty text gives one empty line.
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// This is declared ahead because WriteProperties and WriteValue call each other when a property
// holds a collection.
void WriteValue(JsonWriter& json, const FormValue& value, const std::optional<FormPicture>& picture);

void WriteProperties(JsonWriter& json, const std::vector<FormProperty>& properties,
                     const std::vector<std::optional<FormPicture>>& pictures) {
  json.BeginObject();
  for (size_t i = 0; i < properties.size(); ++i) {
    json.Key(Text(properties[i].name));
    // The pictures list may be shorter than the properties, as with the empty list passed for
    // collection items. Properties without a matching entry get nullopt, so a binary value then
    // shows only its byte count.
    WriteValue(json, properties[i].value, i < pictures.size() ? pictures[i] : std::nullopt);
  }
  json.EndObject();
}

void WriteValue(JsonWriter& json, const FormValue& value, const std::optional<FormPicture>& picture) {
  switch (value.kind) {
    case FormValue::Kind::Integer:
      json.Int(value.integer);
      break;
    case FormValue::Kind::Real:
      json.Real(value.real);
      break;
    case FormValue::Kind::Boolean:
      json.Bool(value.boolean);
      break;
    case FormValue::Kind::Identifier:
    case FormValue::Kind::String:
      json.String(Text(value.text));
      break;
    case FormValue::Kind::Set:
    case FormValue::Kind::StringList:
      json.BeginArray();
      for (const auto& item : value.items) json.String(Text(item));
      json.EndArray();
      break;
    case FormValue::Kind::Binary:
      // A binary value always reports "bytes". It adds format, width and height only when a
      // decoded picture with a fileSize above zero sits at the same index.
      json.BeginObject().Field("bytes", static_cast<int64_t>(value.bytes.size()));
      if (picture && picture->info.fileSize > 0) {
        json.Field("format", FormPictureFormatName(picture->info.format))
            .Field("width", picture->info.width)
            .Field("height", picture->info.height);
      }
      json.EndObject();
      break;
    case FormValue::Kind::Collection:
      json.BeginArray();
      // Collection items get no pictures, so binary values inside collections are never decoded
      // here.
      for (const auto& item : value.collection) WriteProperties(json, item, {});
      json.EndArray();
      break;
  }
}

// The pictures of an object's picture properties, decoded; a picture that
// cannot be decoded is an error of the form text.
std::vector<std::optional<FormPicture>> DecodePictures(const FormObject& object) {
  // The result is aligned by index with object.properties. It stays nullopt wherever no picture is
  // decoded.
  std::vector<std::optional<FormPicture>> pictures(object.properties.size());
  const auto canonical = CanonicalFormClass(object.className);
  for (size_t i = 0; i < object.properties.size(); ++i) {
    const FormProperty& property = object.properties[i];
    // A property is skipped when its class has no canonical form or its registered type is not
    // Picture.
    if (!canonical || FormPropertyTypeOf(*canonical, property.name) != FormPropertyType::Picture) continue;
    try {
      pictures[i] = DecodeFormPicture(property.value.bytes);
    } catch (const Error& e) {
      // The decoding error is rethrown with the property name and its line in the form text.
      throw Error("Invalid picture in property " + property.name + ": " + e.what() + " (line " +
                  std::to_string(property.line) + ")");
    }
  }
  return pictures;
}

// Decodes every picture first, so that an error leaves nothing half written.
struct DecodedObject {
  // This does not own the object. The FormObject must outlive this value, as the local window does
  // in WriteForm.
  const FormObject* object;
  std::vector<std::optional<FormPicture>> pictures;
  // The children are in the same order as object.children.
  std::vector<DecodedObject> children;
};

DecodedObject Decode(const FormObject& object) {
  // The whole tree is decoded before WriteObject starts. A bad picture therefore throws before any
  // part of "window" is opened, so the JSON stays well formed.
  DecodedObject decoded{&object, DecodePictures(object), {}};
  for (const auto& child : object.children) decoded.children.push_back(Decode(child));
  return decoded;
}

void WriteObject(JsonWriter& json, const DecodedObject& decoded) {
  const FormObject& object = *decoded.object;
  json.BeginObject().Field("name", Text(object.name)).Field("class", Text(object.className));
  json.Key("properties");
  WriteProperties(json, object.properties, decoded.pictures);
  json.Key("children").BeginArray();
  for (const auto& child : decoded.children) WriteObject(json, child);
  json.EndArray().EndObject();
}

void WriteDefinitions(JsonWriter& json, const TKVForms& forms) {
  json.Key("forms").BeginArray();
  for (const auto& form : forms.Items()) {
    json.BeginObject()
        .Field("name", Text(form->Name))
        .Field("lines", static_cast<int64_t>(form->Lines.size()));
    json.Key("actions").BeginArray();
    for (const auto& [key, action] : form->Actions.Items()) {
      json.BeginObject()
          .Field("key", Text(key))
          .Field("kind", static_cast<int64_t>(action.Kind))
          .Field("param1", Text(action.Param1))
          .Field("param2", Text(action.Param2))
          .Field("param3", Text(action.Param3))
          .EndObject();
    }
    json.EndArray().EndObject();
  }
  json.EndArray();
}

// Writes "form" for the definition of that name; returns the error, if any.
std::string WriteForm(JsonWriter& json, FormsSource& source, const std::string& name) {
  json.Key("form");
  TKVForm* form = nullptr;
  // The first definition whose name matches by SameText is used, and any later one with the same
  // name is never shown.
  for (const auto& item : source.forms.Items()) {
    if (SameText(item->Name, name)) {
      form = item.get();
      break;
    }
  }
  if (!form) {
    // The "form" key has already been written, so a null value keeps the JSON object complete.
    json.Null();
    return "Form \"" + name + "\" not found";
  }
  const std::string text = CreationText(source, *form);
  json.BeginObject().Field("name", Text(form->Name));
  json.Key("text").BeginArray();
  // The text is written before it is parsed, so it still appears when parsing fails and "window"
  // becomes null.
  for (const auto& line : CrLfLines(text)) json.String(Text(line));
  json.EndArray();
  std::string error;
  json.Key("window");
  try {
    const FormObject window = ReadFormText(text);
    WriteObject(json, Decode(window));
  } catch (const Error& e) {
    json.Null();
    // The error is returned rather than thrown, so the closing braces are still written and the
    // caller can report it.
    error = e.what();
  }
  json.EndObject();
  return error;
}

int RunFormsInfo(const std::vector<std::string>& args) {
  std::string path;
  std::optional<std::string> form_name;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--form") {
      // A trailing --form with no value is a usage error.
      if (i + 1 >= args.size()) throw UsageError{"--form needs a value"};
      form_name = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      throw UsageError{"unknown option " + args[i]};
    } else if (path.empty()) {
      path = args[i];
    } else {
      throw UsageError{"unexpected argument " + args[i]};
    }
  }
  if (path.empty()) throw UsageError{"PATH is required"};

  FormsSource source = LoadFormsSource(path);
  JsonWriter json;
  json.BeginObject();
  WriteDefinitions(json, source.forms);
  // A load error takes precedence over a form error, and only one of them is reported.
  std::string error = source.loadError;
  if (form_name) {
    // The name is converted from UTF-8 to Cp1252 so that it can be compared with the stored
    // definition names.
    const std::string form_error = WriteForm(json, source, Utf8ToCp1252(*form_name));
    if (error.empty()) error = form_error;
  }
  json.Key("error");
  if (error.empty()) {
    json.Null();
  } else {
    json.String(Text(error));
  }
  json.EndObject();
  // The JSON is printed to stdout even when there is an error. The error then also goes to stderr
  // and the exit code is 1.
  std::fputs(json.Str().c_str(), stdout);
  if (error.empty()) return 0;
  WriteToStderr(error);
  return 1;
}

}  // namespace

KV_TOOL_COMMAND(
    "forms info", "forms info PATH [--form NAME]",
    "the form definitions of a form file or a screensaver as JSON (--form: one window's text and tree)",
    RunFormsInfo);

}  // namespace kv::tool
