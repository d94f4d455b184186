/*
 * Holds the state behind two dialogs: MedianModel shows its power setting, which is kept in
 * tenths, and LabelModel builds a LabelRequest whose two date flags its toggles keep consistent.
 */
#include "processing/filter_dialog_models.h"

#include <cstdio>

namespace vesperin {

std::string MedianModel::powerText() const {
    char s[16];
    // A setting of 15 tenths shows as "1.5".
    std::snprintf(s, sizeof s, "%1.1f", tenths_ / 10.0);
    return s;
}

LabelModel::LabelModel(std::string fitsDate, std::string fitsTime, bool autoDate) {
    request_.autoDate = autoDate;
    request_.fitsDate = std::move(fitsDate);
    request_.fitsTime = std::move(fitsTime);
}

void LabelModel::toggleAutoDate() {
    if (request_.autoDate) {
        request_.autoDate = false;
        // Using the FITS date depends on auto date, so turning auto date off clears it too.
        request_.useFitsDate = false;
    } else {
        request_.autoDate = true;
    }
}

bool LabelModel::toggleUseFitsDate() {
    if (request_.useFitsDate) {
        request_.useFitsDate = false;
        return true;
    }
    // Returns false and changes nothing when the FITS date has six characters or fewer.
    if (request_.fitsDate.size() > 6) {
        request_.useFitsDate = true;
        request_.autoDate = true;
        return true;
    }
    return false;
}

// Returns a reference to the model's own request, which stays valid only while the model exists.
const LabelRequest& LabelModel::request(const std::string& text) {
    request_.text = text;
    return request_;
}

}  // namespace vesperin
