/*
 * Maps string numbers to fixed message texts. The texts live in one constant array ordered by
 * number, and messageString finds an entry by binary search, so no map is built at startup. The
 * returned views point at string literals, which last for the whole program, so callers may keep
 * them. Texts come back raw, with their printf-style placeholders and line breaks intact; nothing
 * here formats them.
 */
#include "document/message_strings.h"

#include <algorithm>
#include <iterator>

namespace lumo {
namespace {

// One table row: the number a caller asks for and the text it gets back.
struct Entry {
    // The numbers are not contiguous, so the table is searched rather than indexed by offset.
    int id;
    std::string_view text;
};

// Sorted by number.
constexpr Entry kStrings[] = {
    {62461, "Load Setting File"},
    {62462, "Save Setting File"},
    {62464, "Delete File?"},
    {62470, "show/hide line profile"},
    {62471, "shooting trigger"},
    {62476, "Printer Output"},
    {62477, "no image\nquit preview"},
    {62478, "no image\nquit print"},
    {62479, "no iamge selected\nquit preview"},
    {62480, "no image selected\nquit print"},
    {62482, "printing"},
    {62483, "collcting thumbnails"},
    {62484, "cancel"},
    {62485, "%s fils exists.\n Overwrite?"},
    {62486, "overwrite"},
    {62487, "unidentified file format"},
    {62493, "File Open Dialog"},
    {62494, "File Save Dialog"},
    {62495, "print failed\nquit print"},
    {62496, "LUMO-1C in time laps operation"},
    {62497, "time laps: %02d:%02d:%02d\nTotalshots: %3d "},
    {62499, "set shot counts"},
    {62521, "terminating operation. Please wait."},
    {62522, "captured: %3d/%3d          capturing"},
    {62523, "captured: %3d/%3d          clocking "},
    {62524, "too short intervals"},
    {62525, "rest of time: %02d:%02d:%02d"},
    {62527, "Error Code: %03d:%03d"},
    {62529, "Window initializing incomplete"},
    {62530, "Printing unsuccessful"},
    {62531, "Image processing unsuccessful"},
    {62532, "Picture drawing unsuccessful"},
    {62533, "Image archiving unsuccessful"},
    {62534, "Image loading unsuccessful"},
    {62535, "Camera initializing incomplete"},
    {62536, "Setup file storing unsuccessful"},
    {62538, "Misfired"},
    {62539, "Thumbnails collecting unsuccessful"},
    {62540, "Unknown error"},
    {62541, "File delete unsuccessful"},
    {62542, "White balance adjustment incomplete"},
    {62543, "Insufficient memory space"},
    {62545, "Please set white balance area"},
    {62550, "Please set exposure time within 1/300 to 1/12 and retry"},
    {62551, "Filename is too long\nPlease check save-Setting"},
    {62552, "Too dark image\nAdjust illumination and retry"},
    {62553, "Dazzling image\nAdjust illumination and retry"},
    {62554, "Straight line Setting"},
    {62555, "Polyline Setting"},
    {62556, "Rectangle Setting"},
    {62557, "Ellipse Setting"},
    {62558, "Polygon Setting"},
    {62559, "Line Width is not supported."},
    {62560, "Free Hand Setting"},
    {62561, "Square"},
    {62562, "Circle"},
    {62563, "Tool Title"},
    {62565, "Annotation object creating incomplete"},
    {62566, "Scale object creating incomplete"},
    {62567, "Calcuration -"},
    {62568, "Calcuration \\"},
    {62569, "Calcuration |"},
    {62570, "Calcuration /"},
    {62576, "Please close annotation tool."},
    {62577, "Please close scale dialog."},
    {62578, "No image\nquit this operation"},
    {62579, "No image selected\nquit this operation"},
    {62580, "The above file name is invalid."},
    {62582, "Either no camera interface board selected or board MCU in busy state."},
    {62583, "Unable to find camera interface board."},
    {62584, "Interface board doesn't work"},
    {62585, "Hardware error at Camera head"},
    {62586, "Can not get status of V-Sync signal"},
    {62587, "Interface board is still busy."},
    {62598, "Camera power is now OFF.\n"},
    {62599, "Hardware communication error.\nCamera hardware doen't reply."},
    {62600, "Hardware communication error.\nCS error from camera."},
    {62601, "Hardware communication error.\nEcho back is wrong."},
    {62609, "Please cover the camera lens so that the image becomes completely black."},
    {62610, "Maximum exposure time is %s sec."},
    {62611, "Invalid Parameter(s). Number of Divisions must be more than 1."},
    {62612, "Minimum exposure time is %s sec."},
    {62613,
     "Due to camera limitation, the specified exposure time %s takes the same effect as %s already "
     "in the list. Would you still like to add the specified value?"},
    {62614,
     "Due to camera limitation, the specified min/max/division combination creates duplicate "
     "entries in exposure table.\r\n\r\nPlease increase the difference between min and max, or "
     "decrease division number and try again."},
    {62615, "This settings becomes effective next time."},
    {62620, "Drive information unavailable"},
};

}  // namespace

// lower_bound needs the table to stay in ascending id order; an entry placed out of order can make
// its own id and its neighbours' ids come back empty. If an id were listed twice, only the first
// would ever be returned.
std::string_view messageString(int id) {
    // The comparator takes the table entry on the left and the searched number on the right, the
    // argument order lower_bound uses, so no Entry has to be built for the key.
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, int v) { return e.id < v; });
    // lower_bound stops at the first entry not below id, so a miss is detected by comparing ids:
    // 62463 lands on 62464 and gives an empty view, and any number above 62620 reaches the end of
    // the table.
    return (it != std::end(kStrings) && it->id == id) ? it->text : std::string_view();
}

}  // namespace lumo
