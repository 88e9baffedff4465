#pragma once
// The speech box of story dialogue, tutorial steps and the novice gift: a stretchable
// background, a character's face at one of four places and a typed text. The owner builds
// it (background, edges, face, then text), adds it to its layer, asks isOver() on a tap and
// either calls setOver() or moves on. The box takes no touches itself.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/touch/Touch.h"
#include "toolkit/BaseLabel.h"

class BaseDialog : public engine::Node {
public:
    enum _FACE_POSITION {
        FACE_TOP_LEFT = 0,      // standing on the top-left corner, outside the box
        FACE_TOP_RIGHT = 1,     // standing on the top-right corner, outside the box
        FACE_INSIDE_LEFT = 2,   // inside at the left, the text to its right
        FACE_INSIDE_RIGHT = 3,  // inside at the right, the text to its left
    };

    static constexpr float kDefaultWidth = 400.0f;
    static constexpr float kDefaultHeight = 150.0f;
    static constexpr float kDefaultEdge = 20.0f;
    static constexpr float kFaceTextGap = 10.0f;
    static constexpr float kWordDelay = 0.2f;
    static constexpr float kFaceFlipTime = 0.2f;
    static constexpr int kTextFontSize = 30;
    static constexpr int kBackgroundZ = -2;
    static constexpr int kFaceZ = -1;
    static constexpr int kTextZ = 1;

    static engine::RefPtr<BaseDialog> create();
    bool init() override;

    BaseDialog* setDialogBG(const std::string& file, const engine::Rect& capInsets,
                            const engine::Size& size);
    BaseDialog* setDialogBG(engine::Node* background);
    BaseDialog* setDialogEdge(float left, float top, float right, float bottom);
    BaseDialog* setDialogFace(int face, int position);
    BaseDialog* setDialogText(const std::string& text, bool typed);
    BaseDialog* setDialogContent(BaseLabel* label, bool typed);
    BaseDialog* setDialogShowContentDelay(float seconds);
    BaseDialog* changeFace(int face);
    bool isOver() const;
    BaseDialog* setOver();

    // Not registered by anything: a touch inside the background while the text types shows
    // the rest; never claims the touch.
    bool onTouchBegan(engine::Touch* touch);

    // The face picture's file for a face number.
    static std::string facePicture(int face);

    const engine::Size& getDialogSize() const { return m_size; }
    const engine::Rect& getTextRect() const { return m_textRect; }
    engine::Node* getBackground() const { return m_background.get(); }
    engine::Sprite* getFace() const { return m_face.get(); }
    BaseLabel* getText() const { return m_text.get(); }
    int getFaceNumber() const { return m_faceNumber; }
    int getFacePosition() const { return m_facePosition; }

    BaseDialog() = default;

private:
    engine::RefPtr<engine::Sprite> makeFace(int face) const;
    void onChangeFaceActionEnd();

    engine::Size m_size{kDefaultWidth, kDefaultHeight};
    engine::RefPtr<engine::Node> m_background;
    engine::RefPtr<engine::Sprite> m_face;
    engine::RefPtr<BaseLabel> m_text;
    float m_edgeLeft = kDefaultEdge, m_edgeTop = kDefaultEdge;
    float m_edgeRight = kDefaultEdge, m_edgeBottom = kDefaultEdge;
    engine::Rect m_textRect;
    int m_faceNumber = 0;
    int m_nextFaceNumber = 0;
    int m_facePosition = FACE_INSIDE_LEFT;
    float m_contentDelay = 0;
    bool m_changingFace = false;
};
