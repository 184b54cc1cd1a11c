#pragma once

// The list of thumbnail files of the image folder, newest first, with the user's check marks,
// the marks for removal and the visible page. The library's document link holds the one
// instance every part of the program shares; the thumbnail view shows its visible page.
//
// Indices 0..GetCount()-1 run newest first. Internally the entries are kept oldest first, so a
// freshly saved picture is appended at the end: adding it costs O(1) and leaves every other
// entry where it is.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class CKroPathlistControl {
public:
    static constexpr int kNormalPage = 5;
    static constexpr int kLargePage = 7;

    CKroPathlistControl() = default;

    // The listed folder (the thumbnail folder); one trailing separator is dropped.
    int SetFolder(const std::string& folder);
    const std::string& GetFolder() const { return m_folder; }
    // Extension of the listed files; empty means "jpg".
    int SetExtension(const std::string& extension);

    // Lists the folder afresh; the count, or -1 when nothing was found.
    int ListAll();
    // Adds the files not listed yet and drops the entries whose file is gone; ListAll when the
    // list is empty. The count, or -1 when nothing remains.
    int ListNew();
    // A picture was saved: lists its thumbnail when it lies in the listed folder and is not
    // listed yet, without reading the folder again (the thumbnail's file is looked up alone).
    // Falls back to ListNew when the list is empty. With showNewest the page moves to the
    // newest entries, so the new picture shows at once. The count, or -1 when the list is empty.
    int AddSaved(const std::string& imagePath, bool showNewest = true);

    // Paging; each answers the new first visible index (-1 for an empty list).
    int NextPage();
    int PreviousPage();
    int NextOne();
    int PreviousOne();
    int JumpTo(int index);  // -1 and nothing changes for an index outside the list
    int JumpToTop();
    int JumpToEnd();
    int SetPageSize(int size);  // 5 or 7; -1 for anything else
    int GetPageSize() const { return m_page; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetFirst() const { return m_first; }
    bool IsVisible(int index) const;

    int SetCurrent(int index);
    int GetCurrent() const { return m_current; }

    // absolute = 1: index is a list index; otherwise a position on the visible page.
    // SetChecked answers 1, or -1 out of range; IsChecked answers the flag, 0 out of range.
    int SetChecked(int flag, int index, int absolute);
    int IsChecked(int index, int absolute) const;
    int SetAllChecked(int flag);
    int CheckedCount() const { return m_checked; }

    // Marks for removal (set by the deletion of pictures).
    int SetMarked(int flag, int index);
    int IsMarked(int index) const;
    int ClearMarks();
    // Removes the marked entries; the page moves on as NextPage would. The new count.
    int RemoveMarked();

    // Index of the entry whose name is the thumbnail name of `imagePath` (case-insensitive),
    // else -1.
    int FindImage(const std::string& imagePath) const;

    // Name of the thumbnail file of entry `index`; empty out of range.
    std::string GetName(int index) const;
    // Full path of the thumbnail at a page position; empty when the position is not filled.
    std::string GetPath(int position) const;
    // Full path of the picture of the thumbnail at a page position; empty when there is none.
    std::string GetImagePath(int position) const;
    // Last write time of entry `index` (nanoseconds of the file clock).
    std::int64_t GetTime(int index) const;

    // Bumped whenever entries are added, removed or reordered (not by paging or checks), so a
    // view can tell that the list changed under it.
    std::uint64_t GetGeneration() const { return m_generation; }

private:
    struct Entry {
        std::string name;
        std::string key;  // lower-case name
        std::int64_t time = 0;
        bool checked = false;
        bool marked = false;
    };

    // Index (newest first) to storage position and back.
    int Slot(int index) const { return GetCount() - 1 - index; }
    Entry& At(int index) { return m_entries[static_cast<std::size_t>(Slot(index))]; }
    const Entry& At(int index) const { return m_entries[static_cast<std::size_t>(Slot(index))]; }

    std::string ListedExtension() const;
    bool ExtensionMatches(const std::string& name) const;
    // Reads the folder: the listable thumbnails (their picture exists) with their times.
    std::vector<Entry> Scan() const;
    void SortAndReindex();
    void Reindex();
    // Places the page at `first`, pulled back so a whole page follows when it can.
    int SetPage(int first);
    int Finish();  // after a change of the entries: first page, or -1 when empty

    std::string m_folder;
    std::string m_extension;
    int m_current = -1;
    int m_first = -1;
    int m_page = kNormalPage;
    int m_checked = 0;
    std::vector<Entry> m_entries;                   // oldest first
    std::unordered_map<std::string, int> m_byName;  // key -> storage position
    std::uint64_t m_generation = 0;
};

}  // namespace lumo
