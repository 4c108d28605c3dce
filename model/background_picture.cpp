/*
 * Builds a shown layer from a metafile's bytes, rejecting bytes that fail the enhanced-metafile
 * check and taking the layer's rectangle from the bounds in its header.
 */
#include "background_picture.h"

#include "diagram_archive.h"
#include "emf_check.h"

std::optional<BackgroundPicture> LayerOfMetafile(std::vector<std::uint8_t> metafile, std::string name,
                                                 bool useDefaultRect) {
    std::optional<Rect> bounds = CheckEnhancedMetafile(metafile);
    if (!bounds) return std::nullopt;
    BackgroundPicture layer;
    layer.shown = true;
    const auto inDiagram = [](int edge) { return edge >= -kMaxDiagramCoordinate && edge <= kMaxDiagramCoordinate; };
    const bool fits = inDiagram(bounds->left) && inDiagram(bounds->top) && inDiagram(bounds->right) &&
                      inDiagram(bounds->bottom);
    // One edge outside the diagram's range, or bounds with no area, gives the whole default
    // rectangle rather than clipped bounds.
    layer.rect = useDefaultRect || bounds->IsEmpty() || !fits ? kDefaultLayerRect : *bounds;
    layer.name = std::move(name);
    layer.metafile = std::move(metafile);
    return layer;
}
