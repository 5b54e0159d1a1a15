#include "app/SetFolderIO.h"

#include "app/AsciiCase.h"
#include "songdb/FolderDeleter.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/SingleTDListStorage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 on Linux: convert explicitly, never through the locale.
fs::path ToPath(const wxString& text)
{
    return fs::path(std::string(text.utf8_str()));
}

wxString FromPath(const fs::path& path)
{
    return wxString::FromUTF8(path.native().c_str());
}

const wxString kSeparator = wxString(wxFileName::GetPathSeparator());

bool EndsWithSeparator(const wxString& path)
{
    return !path.empty() && path.Last() == wxFileName::GetPathSeparator();
}

bool ByNameIgnoringCase(const wxString& a, const wxString& b)
{
    const int folded = CompareAsciiNoCase(a.ToStdWstring(), b.ToStdWstring());
    if (folded != 0)
        return folded < 0;
    return a.compare(b) < 0;
}

}  // namespace

bool IsSetFolderName(const wxString& name)
{
    if (name.length() < 5)
        return false;
    return SameNameIgnoringCase(name.Right(4), wxS(".set"));
}

bool HasTddExtension(const wxString& path)
{
    return SameNameIgnoringCase(wxFileName(path).GetExt(), wxS("tdd"));
}

bool SameNameIgnoringCase(const wxString& a, const wxString& b)
{
    return CompareAsciiNoCase(a.ToStdWstring(), b.ToStdWstring()) == 0;
}

bool IsBankFileName(const wxString& name)
{
    return name.length() > 4 && SameNameIgnoringCase(name.Right(4), wxS(".tdd"));
}

std::vector<wxString> SelectBankFiles(const std::vector<wxString>& names)
{
    std::vector<wxString> banks;
    for (const wxString& name : names)
        if (IsBankFileName(name))
            banks.push_back(name);
    std::sort(banks.begin(), banks.end(), ByNameIgnoringCase);
    return banks;
}

wxString FindEnclosingSetFolder(const wxString& filePath)
{
    wxFileName name(filePath);
    wxArrayString folders = name.GetDirs();
    while (!folders.empty()) {
        if (IsSetFolderName(folders.Last())) {
            wxFileName set;
            set.AssignDir(name.GetPath(wxPATH_GET_VOLUME));
            while (set.GetDirCount() > folders.size())
                set.RemoveLastDir();
            return set.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        }
        folders.RemoveAt(folders.size() - 1);
    }
    return wxString();
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    if (folder.empty())
        return name;
    return WithTrailingSeparator(folder) + name;
}

wxString WithoutTrailingSeparator(const wxString& path)
{
    wxString result = path;
    while (result.length() > 1 && EndsWithSeparator(result))
        result.RemoveLast();
    return result;
}

wxString WithTrailingSeparator(const wxString& path)
{
    return EndsWithSeparator(path) ? path : path + kSeparator;
}

wxString EmptyListsQuestion(size_t count)
{
    wxString text = wxString::Format(wxS("%zu"), count) + wxS(" empty List");
    if (count > 1)
        text += wxS("s");
    return text + wxS(" will be deleted.\r\nDo you want to continue?");
}

size_t CountEmptyLists(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>& lists)
{
    return static_cast<size_t>(std::count_if(lists.begin(), lists.end(), [](const auto& list) {
        return list && list->GetCount() == 0;
    }));
}

bool IsDirectory(const wxString& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(ToPath(path), error);
}

bool IsRegularFile(const wxString& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(ToPath(path), error);
}

bool ListFolder(const wxString& folder, std::vector<wxString>& names)
{
    names.clear();
    std::error_code error;
    fs::directory_iterator it(ToPath(folder), error);
    if (error)
        return false;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            return false;
        names.push_back(FromPath(it->path().filename()));
    }
    return !error;
}

wxString FindMember(const wxString& folder, const wxString& name)
{
    // No folder names no member: the bare name would be looked up in the
    // working folder, outside any SET.
    if (folder.empty())
        return wxString();
    const wxString exact = JoinPath(folder, name);
    std::error_code error;
    if (fs::exists(ToPath(exact), error))
        return exact;
    std::vector<wxString> names;
    if (!ListFolder(folder, names))
        return wxString();
    std::sort(names.begin(), names.end());
    for (const wxString& candidate : names)
        if (SameNameIgnoringCase(candidate, name))
            return JoinPath(folder, candidate);
    return wxString();
}

bool ListBankFiles(const wxString& folder, std::vector<wxString>& paths)
{
    paths.clear();
    std::vector<wxString> names;
    if (!ListFolder(folder, names))
        return false;
    for (const wxString& name : SelectBankFiles(names)) {
        const wxString path = JoinPath(folder, name);
        if (IsRegularFile(path))
            paths.push_back(path);
    }
    return true;
}

wxString FreeMemberName(const wxString& folder, const wxString& base)
{
    wxString name = base;
    for (int number = 2; !FindMember(folder, name).empty(); ++number)
        name = base + wxString::Format(wxS("%d"), number);
    return name;
}

bool CLocalSetFolderIO::MakeFolder(const wxString& path)
{
    std::error_code error;
    return !path.empty() && fs::create_directory(ToPath(WithoutTrailingSeparator(path)), error) && !error;
}

bool CLocalSetFolderIO::Rename(const wxString& from, const wxString& to)
{
    if (from.empty() || to.empty())
        return false;
    std::error_code error;
    fs::rename(ToPath(WithoutTrailingSeparator(from)), ToPath(WithoutTrailingSeparator(to)), error);
    return !error;
}

bool CLocalSetFolderIO::DeleteFolder(const wxString& path)
{
    const wxString folder = WithoutTrailingSeparator(path);
    if (folder.empty() || folder == kSeparator)
        return false;
    const fs::path native = ToPath(folder);
    for (const fs::path& part : native)
        if (part == "..")
            return false;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(native, error)))
        return false;
    Lumora::Ordivo::CFolderDeleter deleter(JoinPath(folder, wxS("*.*")).ToStdWstring());
    (void)deleter.DeleteContents(true);
    (void)deleter.RemoveFolder(std::string(folder.utf8_str()));
    return !fs::exists(fs::symlink_status(native, error));
}

int CLocalSetFolderIO::WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter)
{
    // The files go into the folder being built, which becomes the TuneDeck
    // only after the whole save: they are forced to the disk together once
    // all are written, still before that swap.
    exporter.SetSyncDeferred(true);
    const int written = exporter.Write();
    return exporter.SyncWritten() ? written : -1;
}

namespace {

ISetFolderIO*& InstalledIO()
{
    static ISetFolderIO* io = nullptr;
    return io;
}

}  // namespace

ISetFolderIO& GetSetFolderIO()
{
    static CLocalSetFolderIO local;
    ISetFolderIO* io = InstalledIO();
    return io ? *io : local;
}

void SetSetFolderIOForTest(ISetFolderIO* io)
{
    InstalledIO() = io;
}
