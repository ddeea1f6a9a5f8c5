#include <sstream>

#include "Script.h"

namespace rc {
namespace {

constexpr int kBytesPerLine = 16;

void WriteKey(std::ostringstream& out, const Key& key, const std::string& textName) {
  if (key.text.empty())
    out << "{" << key.number << ", nullptr}";
  else
    out << "{0, " << textName << "}";
}

void WriteText(std::ostringstream& out, const std::string& name, const std::u16string& text) {
  out << "const char16_t " << name << "[] = {";
  for (char16_t c : text) out << static_cast<unsigned>(c) << ", ";
  out << "0};\n";
}

}  // namespace

std::string WriteSource(const std::vector<Resource>& resources) {
  std::ostringstream out;
  out << "// Written by the resource compiler: the resources of a script.\n"
         "#include \"resource/ResourceTable.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& resource = resources[i];
    if (!resource.type.text.empty())
      WriteText(out, "kType" + std::to_string(i), resource.type.text);
    if (!resource.name.text.empty())
      WriteText(out, "kName" + std::to_string(i), resource.name.text);
    if (resource.data.empty()) continue;
    // Readers take words and double words straight from the data.
    out << "alignas(4) const unsigned char kData" << i << "[] = {";
    for (size_t b = 0; b < resource.data.size(); ++b) {
      if (b % kBytesPerLine == 0) out << "\n   ";
      out << " " << static_cast<unsigned>(resource.data[b]) << ",";
    }
    out << "\n};\n";
  }
  out << "\nconst platform::ResourceEntry kEntries[] = {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& resource = resources[i];
    out << "    {";
    WriteKey(out, resource.type, "kType" + std::to_string(i));
    out << ", ";
    WriteKey(out, resource.name, "kName" + std::to_string(i));
    out << ", " << resource.language << ", ";
    if (resource.data.empty())
      out << "nullptr, 0},\n";
    else
      out << "kData" << i << ", " << resource.data.size() << "},\n";
  }
  out << "};\n\nconst platform::ResourceRegistration s_registration(kEntries);\n\n}  // "
         "namespace\n";
  return out.str();
}

}  // namespace rc
