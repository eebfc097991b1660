#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace Engine {

// Insets of a nine-slice picture, in picture pixels: the corners keep their size and the
// edges and centre stretch.
struct NineSlice {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool IsEmpty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    friend bool operator==(const NineSlice&, const NineSlice&) = default;
};

// A picture found by logical path ("UI/tile"), tinted by the colour, or without a picture a
// plain rectangle of that colour, optionally with rounded corners.
class Image : public Graphic {
public:
    const std::string& Picture() const { return _picture; }
    // An empty path draws the plain colour.
    void SetPicture(std::string logicalPath);
    bool HasPicture() const { return !_picture.empty(); }

    // Fits the picture inside the rectangle without stretching it, centred.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);

    const NineSlice& Borders() const { return _borders; }
    void SetBorders(NineSlice borders);

    float CornerRadius() const { return _cornerRadius; }  // canvas units; 0 is sharp
    void SetCornerRadius(float radius);

    // The rectangle a picture of `pictureWidth` x `pictureHeight` pixels is drawn into, in
    // the node's own space: the whole rectangle, or with PreserveAspect the largest centred
    // part of it with the picture's proportions.
    Rect DrawRect(float pictureWidth, float pictureHeight) const;

private:
    std::string _picture;
    NineSlice _borders;
    float _cornerRadius = 0.0f;
    bool _preserveAspect = false;
};

}  // namespace Engine
