// Category images are user files: anything may be in the folder, so a file
// is taken only when it decodes as a bitmap of exactly 9 x 12, and a
// category name is used in a path only when it cannot climb out of the
// folder.
#include "plugin/render/category_images.h"

#include <string>

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/resources/resource_ids.h"
#include "plugin/settings/settings_store.h"

namespace {

// A 260-byte value holds 130 WCHARs. The zeroed buffer has one WCHAR more than the query may fill,
// so the string always ends in a terminator.
constexpr DWORD kFolderValueBytes = 260;
constexpr WCHAR kFolderValue[] = u"CategoryImages";
// The documents folder of the device; it has no per-user location.
constexpr WCHAR kDocumentsFolder[] = u"\\My Documents";
constexpr WCHAR kDefaultSubfolder[] = u"DaybriteCategoryImages";
constexpr int kImageAdvance = 10;
// This value marks an empty slot in a line's ten category indexes.
constexpr BYTE kNoIndex = 255;

// The folder and the list are shared state. FindCategoryImageFolder and CreateCategoryImageList
// set them, and they are read by every load and draw.
std::u16string folder;
HIMAGELIST imageList = nullptr;

std::u16string ReadFolderValue() {
    HKEY key = nullptr;
    // Any failure, including a value that is not REG_SZ, returns an empty string, which sends
    // FindCategoryImageFolder to its default folder.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    WCHAR value[kFolderValueBytes / sizeof(WCHAR) + 1] = {};
    DWORD type = 0;
    DWORD size = kFolderValueBytes;
    const LONG result = RegQueryValueExW(key, kFolderValue, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return {};
    return value;
}

bool SafeFileName(LPCWSTR name) {
    if (!name || !name[0]) return false;
    const std::u16string text(name);
    // A name with either slash or any "..", even inside a word such as "a..b", is refused, as are
    // null and empty names.
    return text.find_first_of(u"\\/") == std::u16string::npos && text.find(u"..") == std::u16string::npos;
}

bool IsCategoryImageSize(HBITMAP bitmap) {
    BITMAP info{};
    // GetObjectW must fill the whole BITMAP, and the size must match exactly: 9 x 12 passes, while
    // 9 x 13 or 18 x 12 is refused.
    return GetObjectW(bitmap, sizeof(info), &info) == sizeof(info) && info.bmWidth == kCategoryImageWidth &&
           info.bmHeight == kCategoryImageHeight;
}

}  // namespace

void FindCategoryImageFolder() {
    folder = ReadFolderValue();
    // The default is "\My Documents\DaybriteCategoryImages".
    if (folder.empty()) folder = std::u16string(kDocumentsFolder) + u"\\" + kDefaultSubfolder;
}

// The pointer stays valid only until the folder is set again.
LPCWSTR CategoryImageFolder() { return folder.c_str(); }

void CreateCategoryImageList() {
    DestroyCategoryImageList();
    // The list starts empty and grows by MaxCategories at a time. ILC_MASK lets images draw
    // transparently.
    imageList = ImageList_Create(kCategoryImageWidth, kCategoryImageHeight, ILC_MASK, 0, MaxCategories);
}

int LoadCategoryImage(LPCWSTR name) {
    if (!imageList || !SafeFileName(name)) return kNoCategoryImage;
    const std::u16string path = folder + u"\\" + name + u".bmp";
    HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
    if (!bitmap) return kNoCategoryImage;
    int index = kNoCategoryImage;
    if (IsCategoryImageSize(bitmap)) {
        // Pixels of kPictureMaskColor become transparent. The list stores its own copy, so the
        // loaded bitmap is deleted whether or not it was added.
        const int added = ImageList_AddMasked(imageList, bitmap, kPictureMaskColor);
        if (added >= 0) index = added;
    }
    DeleteObject(bitmap);
    return index;
}

int DrawCategoryImages(const BYTE indexes[10], HDC dc, int x, int y) {
    // Returning 0 lets the caller start its text at x when there is nothing to draw.
    if (CategoryCount() < 1 || !imageList) return 0;
    int advance = 0;
    int drawn = 0;
    // Slots holding 255 and categories without an image are skipped without taking space. Drawing
    // stops after five images, so three drawable indexes return an advance of 30.
    for (int i = 0; i < 10 && drawn < kMaxCategoryImagesPerLine; ++i) {
        if (indexes[i] == kNoIndex) continue;
        const int image = CategoryImageIndex(indexes[i]);
        if (image == kNoCategoryImage) continue;
        ImageList_Draw(imageList, image, dc, x + advance, y, ILD_TRANSPARENT);
        advance += kImageAdvance;
        ++drawn;
    }
    return advance;
}

HIMAGELIST CategoryImageList() { return imageList; }

void DestroyCategoryImageList() {
    if (imageList) ImageList_Destroy(imageList);
    // Clearing the handle makes a second destroy do nothing.
    imageList = nullptr;
}
