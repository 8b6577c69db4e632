/*
 * Turns a registry import template into a desktop file association. ExpandTemplateLine fills a
 * line's folder placeholders with PlaceholderValues; ParseRegistryImport reads the keys and their
 * default values from the expanded text into a DocumentAssociation; ApplyAssociation writes a
 * shared-mime-info package and a desktop entry under the data folder and then runs the desktop
 * database tools. Only default values (@=) are read, and named values are passed over.
 */
#include "RegistryImport.h"

#include "platform/FileReplace.h"
#include "platform/Folders.h"

#include <cctype>
#include <cstdlib>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

// Passed to posix_spawnp so the tools get this process's environment.
extern char** environ;

namespace gb {
namespace {

// Doubles each backslash so a substituted folder comes back intact once DefaultValue undoes the
// escapes: a\b becomes a\\b.
std::string Doubled(const std::string& value) {
    std::string out;
    for (char c : value) {
        out += c;
        if (c == '\\') out += '\\';
    }
    return out;
}

std::string ReplaceEvery(std::string text, const std::string& find, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains `find` is not
    // replaced again.
    for (size_t at = 0; (at = text.find(find, at)) != std::string::npos; at += with.size()) text.replace(at, find.size(), with);
    return text;
}

// The value of `@="..."`, with the import format's escapes (\" and \\) undone.
std::string DefaultValue(const std::string& line) {
    size_t open = line.find("@=\"");
    if (open == std::string::npos) return {};
    std::string value;
    for (size_t i = open + 3; i < line.size(); ++i) {
        // A backslash as the line's last character is kept as written; without a closing quote the
        // value runs to the line's end.
        if (line[i] == '\\' && i + 1 < line.size()) value += line[++i];
        else if (line[i] == '"') break;
        else value += line[i];
    }
    return value;
}

std::string Lower(std::string s) {
    // The cast keeps bytes above 127 valid for std::tolower.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string XmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Runs a desktop tool and waits for it; a missing tool is not an error.
void Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A tool that cannot be started is passed over; its exit status is not looked at.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

std::string ExpandTemplateLine(const std::string& line, const std::map<std::string, std::string>& values) {
    // Fixed order of substitution; a placeholder missing from `values` stays as written.
    static const char* const kOrder[] = {"$(WinPath)", "$(WinSysPath)", "$(ProgramFiles)", "$(CommonFiles)",
                                         "$(CommonFilesSys)", "$(AppPath)"};
    std::string out = line;
    for (const char* name : kOrder) {
        auto it = values.find(name);
        if (it != values.end()) out = ReplaceEvery(out, name, Doubled(it->second));
    }
    return out;
}

std::map<std::string, std::string> PlaceholderValues(const std::string& toolFolder) {
    return {{"$(WinPath)", "/usr"},
            {"$(WinSysPath)", "/usr/lib"},
            {"$(ProgramFiles)", "/opt"},
            {"$(CommonFiles)", "/usr/share"},
            {"$(CommonFilesSys)", "/usr/share/System"},
            {"$(AppPath)", toolFolder}};
}

DocumentAssociation ParseRegistryImport(const std::string& text) {
    std::map<std::string, std::string> values; // key path (lower case) -> default value
    std::map<std::string, std::string> spelled; // lower case -> as written
    std::istringstream in(text);
    std::string line, key;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            key = line.substr(1, line.size() - 2);
            const std::string root = "HKEY_CLASSES_ROOT\\";
            // Case-sensitive compare, so only that exact spelling of the root is stripped.
            if (key.compare(0, root.size(), root) == 0) key = key.substr(root.size());
            // Keys match case-insensitively; the spelling kept is the last one seen.
            spelled[Lower(key)] = key;
        } else if (line.rfind("@=", 0) == 0 && !key.empty()) {
            // Default values before the first key are ignored, and a later value for the same key
            // replaces the earlier one.
            values[Lower(key)] = DefaultValue(line);
        }
    }
    DocumentAssociation a;
    for (const auto& [lowerKey, value] : values) {
        // Only top-level extension keys such as ".abc" name a type.
        if (lowerKey.size() < 2 || lowerKey[0] != '.' || lowerKey.find('\\') != std::string::npos) continue;
        std::string type = Lower(value);
        auto command = values.find(type + "\\shell\\open\\command");
        if (command == values.end()) continue;
        // The first extension in lower-case key order whose type has an open command decides the
        // association.
        if (a.typeName.empty()) {
            a.typeName = value;
            a.command = command->second;
            // The description falls back to the type name as written.
            a.description = values.count(type) ? values[type] : value;
            a.icon = values.count(type + "\\defaulticon") ? values[type + "\\defaulticon"] : std::string();
        }
        // Further extensions join only when their type matches case-insensitively; with .abc and
        // .XYZ both naming Album, the extensions are .abc and .XYZ.
        if (Lower(a.typeName) == type) a.extensions.push_back(spelled[lowerKey]);
    }
    return a;
}

// Only a quoted "%1" becomes the file argument %f.
std::string DesktopExec(const std::string& command) { return ReplaceEvery(command, "\"%1\"", "%f"); }

std::string MimeTypeOf(const std::string& typeName) {
    std::string name;
    // Example: "My.Album 2" gives application/x-my-album-2.
    for (char c : Lower(typeName)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return "application/x-" + name;
}

bool ApplyAssociation(const DocumentAssociation& a, const std::string& dataHome) {
    // Nothing is written without a type and an open command.
    if (a.typeName.empty() || a.command.empty()) return false;
    std::string mime = MimeTypeOf(a.typeName);
    std::string package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"" + mime + "\">\n"
                          "    <comment>" + XmlEscaped(a.description) + "</comment>\n";
    for (const std::string& extension : a.extensions)
        package += "    <glob pattern=\"*" + XmlEscaped(Lower(extension)) + "\"/>\n";
    package += "  </mime-type>\n</mime-info>\n";

    std::string entryName = a.typeName + ".desktop";
    std::string entry = "[Desktop Entry]\nType=Application\nName=Glimmerbox\nComment=" + a.description +
                        "\nExec=" + DesktopExec(a.command) + "\n" + (a.icon.empty() ? "" : "Icon=" + a.icon + "\n") +
                        "MimeType=" + mime + ";\nCategories=Graphics;Photography;Viewer;\n"
                        // The entry opens albums; the menu already has the program's own
                        // entry, so this one never shows there a second time.
                        "Terminal=false\nNoDisplay=true\nStartupWMClass=Glimmerbox\n";

    std::string mimeFolder = dataHome + "/mime";
    // The steps stop at the first failure; the folders come first so the files have somewhere to
    // go.
    bool ok = MakeFolders(mimeFolder + "/packages") && MakeFolders(dataHome + "/applications") &&
              ReplaceFileContents(mimeFolder + "/packages/" + Lower(a.typeName) + ".xml", package) &&
              ReplaceFileContents(dataHome + "/applications/" + entryName, entry);
    if (!ok) return false;
    // The tools' outcomes do not change the result, which is true once both files are written.
    Run({"update-mime-database", mimeFolder});
    Run({"update-desktop-database", dataHome + "/applications"});
    Run({"xdg-mime", "default", entryName, mime});
    return true;
}

} // namespace gb
