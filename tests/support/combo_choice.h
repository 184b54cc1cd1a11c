#pragma once

#include <QComboBox>

namespace lumo::testing_support {

// A choice made in a list the way a user makes it: the index changes and the list says it was
// activated.
inline void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

}  // namespace lumo::testing_support
