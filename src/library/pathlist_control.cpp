/*
 * Keeps the thumbnail folder's listable files in a vector sorted oldest first, plus a hash map
 * from lower-cased name to storage position; Slot turns the public newest-first index into a
 * storage position. ListAll scans afresh, ListNew merges a new scan into the kept entries, and
 * AddSaved adds one saved thumbnail without a scan; each change ends with a reindex or a single
 * map insert, which bumps m_generation. Paging keeps m_first clamped so a full page follows when
 * the list is long enough. The checked count is kept up to date on each check change and rebuilt
 * by Reindex.
 */
#include "library/pathlist_control.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "base/file_path.h"
#include "imaging/image_file_type.h"
#include "library/thumbnail_name.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

std::int64_t fileTimeNs(const fs::file_time_type& time) {
    // Nanoseconds since the file clock's epoch; entries are sorted and compared only by these
    // integers.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Equal strings answer at once; otherwise the filesystem decides, with an empty path read as the
// current folder. Any error, such as a path that does not exist, answers false.
bool sameFolder(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    std::error_code ec;
    const bool same = fs::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec);
    return !ec && same;
}

}  // namespace

int CKroPathlistControl::SetFolder(const std::string& folder) {
    m_folder = folder;
    // Only one separator goes, and a lone "/" is kept because the size must exceed 1; "a//"
    // becomes "a/".
    if (m_folder.size() > 1 && (m_folder.back() == '/' || m_folder.back() == '\\')) {
        m_folder.pop_back();
    }
    return 1;
}

int CKroPathlistControl::SetExtension(const std::string& extension) {
    m_extension = extension;
    return 1;
}

std::string CKroPathlistControl::ListedExtension() const {
    return m_extension.empty() ? std::string("jpg") : m_extension;
}

bool CKroPathlistControl::ExtensionMatches(const std::string& name) const {
    std::string extension(1, '.');
    extension += ListedExtension();
    // The name must be strictly longer than ".jpg", so a file named only ".jpg" is not listed;
    // "A.JPG" matches because the comparison ignores case.
    return name.size() > extension.size() &&
           equalsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension);
}

std::vector<CKroPathlistControl::Entry> CKroPathlistControl::Scan() const {
    std::vector<Entry> found;
    // Without a folder nothing is read, rather than listing the current folder.
    if (m_folder.empty()) {
        return found;
    }
    // The pictures live in the parent of the thumbnail folder; this index of it is built once and
    // handed to every imageForThumbnail check in the loop.
    const FolderIndex images{std::string(parentOf(m_folder))};
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    // The error_code overloads never throw: an unreadable folder, or an error part way through,
    // ends the loop with what was found so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // Entries whose status cannot be read are skipped like anything that is not a regular
        // file.
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        std::string name = it->path().filename().string();
        // A thumbnail is listed only when imageForThumbnail finds its picture.
        if (!ExtensionMatches(name) || !imageForThumbnail(joinPath(m_folder, name), &images)) {
            continue;
        }
        const auto time = it->last_write_time(entryError);
        if (entryError) {
            continue;
        }
        Entry entry;
        // The lower-cased key is what m_byName and the sort use, so lookups ignore letter case.
        entry.key = lowerAscii(name);
        entry.name = std::move(name);
        entry.time = fileTimeNs(time);
        found.push_back(std::move(entry));
    }
    return found;
}

void CKroPathlistControl::Reindex() {
    // The map holds storage positions, so it must be rebuilt after any sort or removal; m_checked
    // is recounted from the flags in the same pass.
    m_byName.clear();
    m_byName.reserve(m_entries.size());
    m_checked = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // With two names that differ only in case, emplace keeps the first storage position for
        // their shared key.
        m_byName.emplace(m_entries[i].key, static_cast<int>(i));
        m_checked += m_entries[i].checked ? 1 : 0;
    }
    ++m_generation;
}

void CKroPathlistControl::SortAndReindex() {
    // Oldest first in storage, so index 0 is the newest. Equal times are ordered by name so
    // the order never depends on the order the folder was read in.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        // Example: "b.jpg" and "a.jpg" with equal times store "a.jpg" first, so "b.jpg" ends up at
        // index 0.
        return a.time != b.time ? a.time < b.time : a.key < b.key;
    });
    Reindex();
}

int CKroPathlistControl::Finish() {
    // The current entry is cleared and the page goes to index 0, the newest entry.
    m_current = -1;
    if (m_entries.empty()) {
        m_first = -1;
        return -1;
    }
    SetPage(0);
    return GetCount();
}

int CKroPathlistControl::ListAll() {
    m_entries = Scan();
    SortAndReindex();
    return Finish();
}

int CKroPathlistControl::ListNew() {
    // With nothing listed there is nothing to merge, so the folder is listed from scratch.
    if (m_entries.empty()) {
        return ListAll();
    }
    std::vector<Entry> scanned = Scan();
    for (Entry& entry : scanned) {
        // Names already listed keep their existing entry with its check and mark flags; only
        // unknown names are appended.
        if (!m_byName.contains(entry.key)) {
            m_entries.push_back(std::move(entry));
        }
    }
    // Entries stay while their thumbnail file is there (their picture may have gone since).
    std::unordered_set<std::string> present;
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    // The set takes every name in the folder, whatever its extension or kind. If the folder cannot
    // be read the set stays empty and every entry is dropped below.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        present.insert(lowerAscii(it->path().filename().string()));
    }
    std::erase_if(m_entries,
                  [&present](const Entry& entry) { return !present.contains(entry.key); });
    // Appended entries may be older than kept ones, so the whole vector is sorted again.
    SortAndReindex();
    return Finish();
}

int CKroPathlistControl::AddSaved(const std::string& imagePath, bool showNewest) {
    const std::string thumbnail = thumbnailPathFor(imagePath);
    if (m_folder.empty() || !sameFolder(std::string(parentOf(thumbnail)), m_folder)) {
        // A picture whose thumbnail lies outside the listed folder leaves the list and the page as
        // they are.
        return m_entries.empty() ? -1 : GetCount();
    }
    if (m_entries.empty()) {
        return ListNew();
    }
    // An already listed picture neither moves the page nor clears the current entry.
    if (FindImage(imagePath) >= 0) {
        return GetCount();
    }
    std::string name(fileNameOf(thumbnail));
    std::error_code ec;
    auto time = fs::last_write_time(joinPath(m_folder, name), ec);
    // The thumbnail may exist under another letter case; FolderIndex finds its real name, and
    // without one the list stays unchanged.
    if (ec) {
        // Written under another spelling of the same name: look it up in the folder.
        const auto actual = FolderIndex(m_folder).find(name);
        if (!actual) {
            return GetCount();
        }
        name = *actual;
        ec.clear();
        time = fs::last_write_time(joinPath(m_folder, name), ec);
    }
    // The same tests as Scan: a failed time read, a wrong extension or a missing picture leaves
    // the list unchanged.
    if (ec || !ExtensionMatches(name) || !imageForThumbnail(joinPath(m_folder, name))) {
        return GetCount();
    }
    Entry entry;
    entry.key = lowerAscii(name);
    entry.name = std::move(name);
    entry.time = fileTimeNs(time);
    const Entry& newest = m_entries.back();
    // This is the sort's own order (time, then key), so when it holds, appending at the end keeps
    // the vector sorted. Example: equal times with new key "b.jpg" against "a.jpg" make the new
    // entry index 0.
    const bool newestOfAll =
        entry.time > newest.time || (entry.time == newest.time && entry.key > newest.key);
    m_entries.push_back(std::move(entry));
    if (newestOfAll) {
        // Nothing else moved, so one map entry at the last storage position is enough; m_checked
        // stays right because the new entry is unchecked.
        m_byName.emplace(m_entries.back().key, GetCount() - 1);
        ++m_generation;
    } else {
        SortAndReindex();  // an older file (its times copied from an older picture)
    }
    m_current = -1;
    // Without showNewest the first index is kept and clamped again; entries older than the new one
    // now have indices one higher.
    SetPage(showNewest ? 0 : m_first);
    return GetCount();
}

int CKroPathlistControl::SetPage(int first) {
    const int count = GetCount();
    if (count == 0) {
        m_first = -1;
        return -1;
    }
    // Example: with 12 entries and a page of 5, first is at most 7, so 10 becomes 7; with 3
    // entries max(0, -2) gives 0.
    m_first = std::clamp(first, 0, std::max(0, count - m_page));
    return m_first;
}

bool CKroPathlistControl::IsVisible(int index) const {
    return m_first >= 0 && index >= m_first && index < m_first + m_page && index < GetCount();
}

int CKroPathlistControl::NextPage() {
    if (m_entries.empty()) {
        return -1;
    }
    const int old = m_first;
    int first = old + m_page;
    // Example with 12 entries and a page of 5: from 0 the page goes to 5, since 12 is not below
    // 10; from 5, 12 is below 15, so it goes to 7, the last full page.
    if (GetCount() < old + 2 * m_page) {
        first = GetCount() - m_page;
    }
    return SetPage(std::max(first, 0));
}

int CKroPathlistControl::PreviousPage() {
    if (m_entries.empty()) {
        return -1;
    }
    return SetPage(std::max(m_first - m_page, 0));
}

int CKroPathlistControl::NextOne() {
    if (m_entries.empty()) {
        return -1;
    }
    const int old = m_first;
    int first = old + 1;
    // Example with 12 entries and a page of 5: from 5 it goes to 6, since 12 is not below 12; from
    // 6, 12 is below 13, so it goes to 7 and stays there.
    if (GetCount() < old + m_page + 2) {
        first = GetCount() - m_page;
    }
    return SetPage(std::max(first, 0));
}

int CKroPathlistControl::PreviousOne() {
    if (m_entries.empty()) {
        return -1;
    }
    return SetPage(std::max(m_first - 1, 0));
}

int CKroPathlistControl::JumpTo(int index) {
    if (index < 0 || index >= GetCount()) {
        return -1;
    }
    return SetPage(index);
}

int CKroPathlistControl::JumpToTop() {
    return m_entries.empty() ? -1 : SetPage(0);
}

int CKroPathlistControl::JumpToEnd() {
    // When the list fits on one page the first index is answered unchanged, which is -1 for an
    // empty list.
    if (GetCount() > m_page) {
        return SetPage(GetCount() - m_page);
    }
    return m_first;
}

int CKroPathlistControl::SetPageSize(int size) {
    if (size != kNormalPage && size != kLargePage) {
        return -1;
    }
    m_page = size;
    // The page is clamped again to the new size; an unplaced page (-1) in a non-empty list lands
    // on 0.
    SetPage(m_first);
    return size;
}

int CKroPathlistControl::SetCurrent(int index) {
    // -1 is accepted and clears the current entry.
    if (index < -1 || index >= GetCount()) {
        return -1;
    }
    m_current = index;
    return index;
}

int CKroPathlistControl::SetChecked(int flag, int index, int absolute) {
    if (absolute != 1) {
        // A page position must lie inside the page size and the page must be placed. A position
        // beyond the end of a short last page fails the list range test that follows.
        if (index < 0 || index >= m_page || m_first < 0) {
            return -1;
        }
        index += m_first;
    }
    if (index < 0 || index >= GetCount()) {
        return -1;
    }
    Entry& entry = At(index);
    const bool checked = flag != 0;
    // The difference of the old and new flag is added, so setting the same flag twice leaves the
    // count unchanged.
    m_checked += (checked ? 1 : 0) - (entry.checked ? 1 : 0);
    entry.checked = checked;
    return 1;
}

int CKroPathlistControl::IsChecked(int index, int absolute) const {
    if (absolute != 1) {
        if (index < 0 || index >= m_page || m_first < 0) {
            return 0;
        }
        index += m_first;
    }
    if (index < 0 || index >= GetCount()) {
        return 0;
    }
    return At(index).checked ? 1 : 0;
}

int CKroPathlistControl::SetAllChecked(int flag) {
    for (Entry& entry : m_entries) {
        entry.checked = flag != 0;
    }
    m_checked = flag != 0 ? GetCount() : 0;
    return 1;
}

int CKroPathlistControl::SetMarked(int flag, int index) {
    if (index < 0 || index >= GetCount()) {
        return -1;
    }
    At(index).marked = flag != 0;
    return 1;
}

int CKroPathlistControl::IsMarked(int index) const {
    // && binds tighter than ?:, so the whole range test together with the flag chooses between 1
    // and 0.
    return index >= 0 && index < GetCount() && At(index).marked ? 1 : 0;
}

int CKroPathlistControl::ClearMarks() {
    for (Entry& entry : m_entries) {
        entry.marked = false;
    }
    return 1;
}

int CKroPathlistControl::RemoveMarked() {
    const int old = m_first;
    const auto removed = std::erase_if(m_entries, [](const Entry& entry) { return entry.marked; });
    if (removed > 0) {
        // Removal shifts storage positions, so the map and the checked count are rebuilt, and the
        // current entry is cleared.
        Reindex();
        m_current = -1;
    }
    if (m_entries.empty()) {
        m_first = -1;
        return 0;
    }
    // Worked from the first index before removal, with the same arithmetic as NextPage.
    int first = old + m_page;
    if (GetCount() < old + 2 * m_page) {
        first = GetCount() - m_page;
    }
    SetPage(std::max(first, 0));
    return GetCount();
}

int CKroPathlistControl::FindImage(const std::string& imagePath) const {
    const auto it = m_byName.find(lowerAscii(thumbnailNameForImage(imagePath)));
    // The map answers a storage position; Slot turns it into the newest-first index.
    return it == m_byName.end() ? -1 : Slot(it->second);
}

std::string CKroPathlistControl::GetName(int index) const {
    return index >= 0 && index < GetCount() ? At(index).name : std::string();
}

std::string CKroPathlistControl::GetPath(int position) const {
    // The position counts from the first visible entry, and it must lie inside the page size.
    if (m_first < 0 || position < 0 || position >= m_page) {
        return {};
    }
    const std::string name = GetName(m_first + position);
    return name.empty() ? name : joinPath(m_folder, name);
}

std::string CKroPathlistControl::GetImagePath(int position) const {
    const std::string thumbnail = GetPath(position);
    if (thumbnail.empty()) {
        return {};
    }
    // Empty when imageForThumbnail finds no picture for the thumbnail.
    return imageForThumbnail(thumbnail).value_or(std::string());
}

std::int64_t CKroPathlistControl::GetTime(int index) const {
    // 0 stands for an index outside the list.
    return index >= 0 && index < GetCount() ? At(index).time : 0;
}

}  // namespace lumo
