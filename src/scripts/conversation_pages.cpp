// The eighteen conversations: one page table each, with who speaks, the
// portrait cells of both sides and up to four lines of text per page.
// Lines are UTF-8; each stays within 255 bytes once stored as Shift-JIS and
// within the window's 510 pixels at 24 pixels a character.
#include <cstddef>
#include <cstring>

#include "scripts/conversations.h"

namespace {

// One page as written in the tables below. LoadPages copies it field by field into the fixed-size
// Conversation record, which the update and draw code reads, so the tables themselves never
// change. A row that lists fewer strings than the array holds leaves the remaining pointers null.
struct PageRow {
    // Compared with SPEAKER_LEFT and SPEAKER_RIGHT on every showing update: the matching side, if
    // it has a portrait, moves to alpha 255 and slide 0, the other to alpha 125 and slide 40.
    uint8_t speaker;        // ConversationSpeaker
    // Cells 0 to 3 are 220-pixel columns of the heroine sheet, 4 is a wider pose of its own, and
    // 10 and up are the second character, drawn mirrored.
    int32_t leftPortrait;   // -1 none
    // What a cell means here depends on the layout given to LoadPages. Cell 3 is column 1, row 1
    // of a two-column grid in layouts 1 and 3, but the fourth picture down a single column in
    // layout 2.
    int32_t rightPortrait;  // -1 none
    const char* lines[CONVERSATION_LINE_COUNT];
};

constexpr uint8_t L = SPEAKER_LEFT;
constexpr uint8_t R = SPEAKER_RIGHT;
// MoveSide tests for exactly -1 to fade a side out, while the drawing code skips any negative
// cell, so another negative number would hide the portrait but still raise its alpha.
constexpr int32_t NO = -1;

// Copies at most 255 bytes and always ends the line.
void CopyLine(char (&to)[CONVERSATION_LINE_SIZE], const char* from)
{
    // A null pointer counts as an empty line. The search stops one byte short of the buffer size,
    // so length is at most the last valid index. The limit counts bytes, not characters.
    const size_t length = from != nullptr ? strnlen(from, CONVERSATION_LINE_SIZE - 1) : 0;
    // Skipping the copy at length 0 keeps a null source away from memcpy, which may not be given
    // one even for zero bytes.
    if (length > 0) std::memcpy(to, from, length);
    // Written for empty lines too, since the buffer may still hold a longer line from an earlier
    // conversation. Bytes behind the terminator are left as they were.
    to[length] = '\0';
}

// The conversation's first page, the showing state, both portraits hidden,
// the layout, and pages 0..N; page N is the closing entry: no text, the
// last page's speaker and portraits. Later pages keep what they held.
template <size_t N>
void LoadPages(int32_t layout, const PageRow (&rows)[N])
{
    // The closing entry takes one slot more than the rows, and it copies from rows[N - 1], so an
    // empty table can't be loaded. A 38-row table needs 39 pages. Checking at compile time spares
    // the loops below a bounds test.
    static_assert(N >= 1 && N + 1 <= CONVERSATION_PAGE_COUNT);
    ConversationData& c = Conversation;
    // StartConversation calls RenderText right after the loader, and that draws whatever page this
    // index selects.
    c.page = 0;
    // UpdateConversation now runs UpdateShowing. Portraits start moving at once, but page turns
    // are ignored until openAmount has reached 1.
    c.state = CONVERSATION_SHOWING;
    // Alpha moves by 5 per update, so a speaker is fully visible after 51 updates and a listener
    // reaches 125 after 25.
    c.portraitAlpha[SIDE_LEFT] = 0;
    c.portraitAlpha[SIDE_RIGHT] = 0;
    // Fully set back: a speaker slides in over 32 updates (160 / 5), a listener stops at 40 after
    // 24. Start values must be multiples of 5 like the targets. From 158 a slide to 0 would reach
    // 3, drop to -2, be raised to 3 again, and stay there.
    c.portraitSlide[SIDE_LEFT] = 160;
    c.portraitSlide[SIDE_RIGHT] = 160;
    // Affects just the right portrait; the left one is cut the same way in every layout. A value
    // outside 1 to 7 draws no right portrait.
    c.rivalLayout = layout;
    // The last page with text, not the closing entry. UpdateShowing raises page first and closes
    // once it exceeds this. With two rows lastPage is 1: the first turn shows page 1, the second
    // moves to page 2, the closing entry, and starts the closing.
    c.lastPage = static_cast<int32_t>(N) - 1;
    for (size_t i = 0; i < N; ++i) {
        ConversationPage& page = c.pages[i];
        // Goes through the full line count, not just the strings given, so that null entries clear
        // text left by an earlier conversation.
        for (int32_t k = 0; k < CONVERSATION_LINE_COUNT; ++k) CopyLine(page.line[k], rows[i].lines[k]);
        page.speaker = rows[i].speaker;
        page.leftPortrait = rows[i].leftPortrait;
        page.rightPortrait = rows[i].rightPortrait;
    }
    // While the window closes, page equals N and DrawPortraits still looks up its portraits here.
    // Without this entry it would draw the cells an earlier conversation left in that slot, or
    // whatever the slot was reset to.
    ConversationPage& closing = c.pages[N];
    // A terminator in the first byte is enough to make a line empty.
    for (int32_t k = 0; k < CONVERSATION_LINE_COUNT; ++k) closing.line[k][0] = '\0';
    closing.speaker = rows[N - 1].speaker;
    // Repeating the cells keeps both pictures on screen while UpdateClosing lowers their alpha.
    // With -1 they would vanish at the turn instead of fading.
    closing.leftPortrait = rows[N - 1].leftPortrait;
    closing.rightPortrait = rows[N - 1].rightPortrait;
}

// Stage 1, the rival's entry: the forest's young guard.
constexpr PageRow Conversation01Pages[] = {
    {R, NO, 4, {"そこの飛んでる人、ちょっと止まって！", "ここから先は通行止めだよ。"}},
    {L, 1, 4, {"急いでるの。", "道をあけてくれる？"}},
    {R, 1, 3, {"だーめ。森の番をまかされてるんだ。", "勝手に通したら怒られちゃう。"}},
    {L, 1, 3, {"誰に頼まれたの？"}},
    {R, 1, 3, {"それはひみつ。", "でも、すごく大きな船の人。"}},
    {L, 0, 3, {"大きな船……", "やっぱりこの先ね。"}},
    {R, 0, 1, {"あれ、知ってるの？"}},
    {L, 0, 1, {"その船を追いかけてるの。", "大事なものを持っていかれたから。"}},
    {R, 0, 0, {"ふうん。", "じゃあ、なおさら通せないや。"}},
    {L, 1, 0, {"困ったな。", "話し合いで済まない？"}},
    {R, 1, 1, {"済まない済まない。", "だって退屈してたんだもん。"}},
    {R, 1, 0, {"朝からずっと見張りで、", "誰も来なかったんだよ。"}},
    {R, 1, 4, {"やっと来たお客さんなんだから、", "少しは遊んでくれないと。"}},
    {L, 1, 4, {"遊びで済むなら付き合うけど。"}},
    {R, 1, 4, {"手加減はしないよ？"}},
    {R, 1, 4, {"森のみんなも見てるからね。"}},
    {L, 2, 4, {"わかった。", "すぐに終わらせる。"}},
    {R, 2, 4, {"言ったね！"}},
    {R, 2, 2, {"それじゃあ、いくよー！"}},
    {L, 2, 2, {"……来る！"}},
};

// Stage 1, mid-stage.
constexpr PageRow Conversation02Pages[] = {
    {L, 1, NO, {"敵の数が増えてきた。", "この先に何かあるのかな。"}},
    {L, 0, NO, {"気を抜かずに行こう。"}},
};

// Stage 2, the rival's entry: the polite guard of the sea.
constexpr PageRow Conversation03Pages[] = {
    {R, NO, 0, {"止まりなさい。"}},
    {R, NO, 0, {"この海の上は許しなく", "飛べない決まりです。"}},
    {L, 2, 0, {"許しって、誰の？"}},
    {R, 2, 1, {"わたしの主人のです。", "あなたを通すなと言われています。"}},
    {L, 1, 1, {"じゃあ、その主人に会わせて。"}},
    {R, 1, 0, {"それはできません。"}},
    {R, 1, 0, {"主人は今、とても忙しいのです。"}},
    {L, 2, 0, {"大事なものを取り返したいだけなの。"}},
    {R, 2, 1, {"お気持ちはわかります。", "ですが、命令は命令です。"}},
    {R, 2, 2, {"どうしても進むというなら、"}},
    {R, 2, 2, {"力ずくで止めさせていただきます。"}},
    {L, 2, 2, {"なら、こっちも本気でいく。"}},
};

// Stage 2, mid-stage.
constexpr PageRow Conversation04Pages[] = {
    {L, 2, NO, {"水しぶきで前が見えにくい。"}},
    {L, 2, NO, {"低く飛びすぎないようにしないと。"}},
};

// Stage 3, the rival's entry: the proud keeper of the valley.
constexpr PageRow Conversation05Pages[] = {
    {R, NO, 1, {"ようやく来たか。", "待ちくたびれたぞ。"}},
    {L, 3, 1, {"わたしを待ってたの？"}},
    {R, 3, 0, {"ここを抜けてくる者がいると聞いてな。"}},
    {L, 1, 0, {"それなら話が早い。", "通して。"}},
    {R, 1, 3, {"そうはいかない。", "この谷はわたしたちの持ち場だ。"}},
    {L, 0, 3, {"わたしたち？"}},
    {L, 1, 3, {"ほかにも誰かいるの？"}},
    {R, 1, 3, {"すぐにわかる。"}},
    {L, 2, 3, {"……なんだか嫌な予感。"}},
    {R, 2, 0, {"ひとつ聞かせてもらおう。"}},
    {R, 2, 0, {"おまえは何のために", "ここまで飛んできた？"}},
    {R, 2, 1, {"名を上げるためか？"}},
    {L, 2, 1, {"違う。", "取られたものを取り返しに来ただけ。"}},
    {R, 2, 0, {"取られたもの、か。"}},
    {R, 2, 1, {"あの方が持ち去ったものなら、", "もう戻らないと思え。"}},
    {L, 2, 1, {"そんなの、", "やってみないとわからない。"}},
    {R, 2, 0, {"強情だな。"}},
    {R, 2, 1, {"だが、嫌いではない。"}},
    {R, 2, 0, {"ならば腕で示してみろ。"}},
    {L, 1, 0, {"最初からそのつもり。"}},
    {L, 3, 0, {"でも、ひとつだけ約束して。"}},
    {L, 3, 0, {"わたしが勝ったら、", "あの船の行き先を教えて。"}},
    {L, 2, 0, {"それくらいはいいでしょう？"}},
    {L, 2, 0, {"悪い話じゃないと思うけど。"}},
    {R, 2, 3, {"……いいだろう。"}},
    {R, 2, 1, {"勝てたら、の話だがな。"}},
    {R, 2, 2, {"さあ、来い！"}},
    {L, 2, 2, {"いくよ！"}},
};

// Stage 4, the rival's entry: the hired hand who sent the formation.
constexpr PageRow Conversation06Pages[] = {
    {R, NO, 0, {"あの子たちを倒したのは、あなた？"}},
    {R, NO, 0, {"なかなかやるのね。"}},
    {L, 0, 0, {"あの丸いのを送ってきたのは", "あなたなの？"}},
    {R, 0, 2, {"ええ。", "ほんの挨拶のつもりだったけど。"}},
    {L, 1, 2, {"ずいぶん物騒な挨拶ね。"}},
    {R, 1, 0, {"ふふ、気に入ってもらえた？"}},
    {L, 2, 0, {"全然。"}},
    {R, 2, 2, {"つれないのね。"}},
    {L, 1, 2, {"あなたもあの船の仲間なんでしょう？"}},
    {R, 1, 0, {"仲間、というより雇われよ。"}},
    {L, 0, 0, {"雇われなら、", "引いてくれてもいいんじゃない？"}},
    {R, 0, 0, {"そうもいかないの。"}},
    {R, 0, 0, {"前金をもらってしまったから。"}},
    {R, 0, 0, {"お仕事はきちんとしないとね。"}},
    {L, 2, 0, {"はあ……。"}},
    {L, 3, 0, {"どうしてこう、", "話の通じない人ばっかりなの。"}},
    {L, 3, 0, {"急いでるって言ってるのに。"}},
    {L, 2, 0, {"もういい。"}},
    {L, 2, 0, {"押し通る。"}},
    {R, 2, 0, {"いい顔になったわね。"}},
    {L, 2, 0, {"からかわないで。"}},
    {R, 2, 1, {"それじゃあ、始めましょうか。"}},
};

// Stage 5, the rival's entry: the stargazer.
constexpr PageRow Conversation07Pages[] = {
    {L, 1, NO, {"……誰かいる。"}},
    {R, 1, 0, {"見つかっちゃった。"}},
    {L, 2, 0, {"隠れてたの？"}},
    {R, 2, 1, {"ううん、星を見てただけ。"}},
    {L, 2, 1, {"こんなところで星を？"}},
    {R, 2, 1, {"ここは空が近いから、", "よく見えるの。"}},
    {L, 0, 1, {"悪いけど、", "のんびりしてられないの。"}},
    {R, 0, 0, {"知ってる。", "あの船を追ってるんでしょう。"}},
    {L, 1, 0, {"どうしてそれを？"}},
    {R, 1, 1, {"みんな噂してるよ。"}},
    {R, 1, 1, {"止めたら、", "ごほうびがもらえるって。"}},
    {L, 2, 1, {"あなたも止めに来たってわけね。"}},
    {R, 2, 2, {"うん。ごめんね。"}},
    {L, 3, 2, {"謝るくらいなら、", "やめてほしいな。"}},
    {R, 3, 2, {"それはだめ。", "星に約束したから。"}},
    {L, 2, 2, {"……変わった子。"}},
};

// Stage 7, first: the ship's master, and a voice from the seal.
constexpr PageRow Conversation08Pages[] = {
    {R, NO, 1, {"しつこい娘だ。", "ここまで追ってきたか。"}},
    {L, 2, 1, {"約束どおり、", "返してもらいに来た。"}},
    {R, 2, 1, {"約束などした覚えはないが。"}},
    {L, 1, 1, {"あの子はどこ？"}},
    {R, 1, 2, {"そう急ぐな。", "すぐに会わせてやる。"}},
    {L, 1, 2, {"……え？"}},
    {R, 1, 1, {"もっとも、"}},
    {R, 1, 2, {"おまえのことを覚えていれば", "の話だがな。"}},
    {R, 1, 13, {"……ネ……リカ……？"}},
    {L, 0, 13, {"その声……！"}},
    {R, 0, 0, {"さあ、再会を楽しむがいい。"}},
};

// Stage 7, before the last fight: the friend pulled by the seal.
constexpr PageRow Conversation09Pages[] = {
    {R, NO, 12, {"……来ちゃだめ。"}},
    {L, 3, 12, {"どうしたの！？"}},
    {R, 3, 10, {"封印の力に、", "引っぱられてる……。"}},
    {L, 2, 10, {"しっかりして！"}},
    {R, 2, 11, {"体が、言うことを聞かないの。"}},
    {R, 2, 11, {"このままだと、", "あなたを傷つけてしまう。"}},
    {R, 2, 11, {"だから、お願い。"}},
    {R, 2, 12, {"わたしを止めて。"}},
    {L, 3, 12, {"……わかった。", "必ず、止めてみせる。"}},
};

// Stage 7, after the last fight.
constexpr PageRow Conversation10Pages[] = {
    {R, NO, 12, {"……ありがとう。"}},
    {L, 3, 12, {"もう大丈夫？"}},
    {R, 3, 10, {"うん。", "封印の声が、遠くなった。"}},
    {L, 3, 10, {"よかった……。"}},
    {R, 3, 12, {"帰ろう、ネリカ。"}},
    {L, 3, 12, {"うん。", "一緒に帰ろう。"}},
};

// Stage 6, the rival's entry: the ship's master.
constexpr PageRow Conversation11Pages[] = {
    {L, NO, NO, {"……見えた。", "あれが、あの船。"}},
    {L, 1, NO, {"やっと追いついた。"}},
    {R, 1, 2, {"ほう。", "ここまで来るとはな。"}},
    {R, 1, 1, {"わたしの手下たちを", "ずいぶんかわいがってくれたようだ。"}},
    {L, 1, 1, {"通してくれなかったからよ。"}},
    {R, 1, 2, {"それで、何の用だ？"}},
    {L, 2, 2, {"とぼけないで。", "あの子を返して。"}},
    {R, 2, 0, {"あの子？"}},
    {L, 2, 0, {"あなたが連れていった、", "わたしの友達。"}},
    {R, 2, 0, {"ああ、あの娘か。"}},
    {R, 2, 1, {"返すわけにはいかんな。"}},
    {L, 2, 1, {"どうして！"}},
    {R, 2, 1, {"あの娘には力がある。", "わたしの計画に欠かせない力がな。"}},
    {L, 1, 1, {"計画って何？"}},
    {R, 1, 2, {"空の上に、", "新しい国をつくる。"}},
    {R, 1, 2, {"誰にも縛られない、", "わたしたちだけの国だ。"}},
    {R, 1, 2, {"そのためには、あの娘の力で", "封印をひらく必要がある。"}},
    {R, 1, 0, {"おまえにはわかるまい。"}},
    {R, 1, 0, {"地上で暮らす者にはな。"}},
    {L, 0, 0, {"……わからないよ。"}},
    {R, 0, 1, {"そうだろう。"}},
    {R, 0, 2, {"ならば帰るがいい。"}},
    {R, 0, 2, {"今なら見逃してやろう。"}},
    {L, 1, 2, {"帰らない。"}},
    {R, 1, 2, {"なに？"}},
    {R, 1, 2, {"聞き分けのない娘だ。"}},
    {R, 1, 0, {"力の差がわからぬか。"}},
    {L, 1, 0, {"わからなくてもいい。"}},
    {L, 2, 0, {"あの子は、", "ひとりで泣いてるかもしれない。"}},
    {L, 2, 0, {"それなのに、", "わたしだけ帰るなんてできない。"}},
    {L, 2, 0, {"だから、ここは通してもらう。"}},
    {R, 2, 1, {"……ふん。"}},
    {R, 2, 2, {"ならば、", "その覚悟を見せてもらおう。"}},
    {R, 2, 0, {"この船ごと、沈めてくれる！"}},
    {L, 4, 0, {"負けない。"}},
    {R, 4, 2, {"来い！"}},
    {L, 4, 2, {"絶対に、", "連れて帰るんだから！"}},
    {L, 4, 2, {"いくよ！"}},
};

// Stage 3, mid-stage.
constexpr PageRow Conversation12Pages[] = {
    {L, 0, NO, {"地面が近い。", "岩にぶつからないように。"}},
    {L, 0, NO, {"谷の奥で何か光ってる。"}},
    {L, 0, NO, {"あれが見張りかな。"}},
};

// Stage 4, mid-stage.
constexpr PageRow Conversation13Pages[] = {
    {L, 1, NO, {"空気が冷たくなってきた。"}},
    {L, 1, NO, {"このあたりは守りが固い。"}},
    {L, 1, NO, {"大きいのが来そう……。"}},
};

// Stage 5, mid-stage.
constexpr PageRow Conversation14Pages[] = {
    {L, 3, NO, {"ずいぶん高いところまで来た。"}},
    {L, 3, NO, {"あの船はもうすぐのはず。"}},
};

// Stage 6, mid-stage.
constexpr PageRow Conversation15Pages[] = {
    {L, 0, NO, {"船の守りを抜ければ、", "あの人のところまで行ける。"}},
};

// Stage 7, second: the friend wakes and turns on the ship's master.
constexpr PageRow Conversation16Pages[] = {
    {L, 11, NO, {"……ここは……？"}},
    {R, 11, 2, {"目が覚めたか。"}},
    {L, 11, 2, {"あなたは……！"}},
    {L, 11, 2, {"わたしに何をしたの！"}},
    {R, 11, 1, {"少し力を借りただけだ。"}},
    {R, 11, 1, {"おまえの友達が邪魔をしなければ、", "もっとうまくいったのだがな。"}},
    {L, 11, 1, {"友達……？"}},
    {L, 0, 1, {"ここにいるよ！"}},
    {L, 11, 1, {"来てくれたんだ……。"}},
    {R, 11, 2, {"感動の再会か。", "くだらん。"}},
    {L, 12, 2, {"くだらなくなんかない。"}},
    {R, 12, 2, {"おまえの力は、", "わたしの国のためにある。"}},
    {L, 12, 2, {"わたしの力は、", "わたしのものよ。"}},
    {L, 11, 2, {"あなたの国なんて知らない。"}},
    {R, 11, 2, {"逆らうか。"}},
    {L, 11, 2, {"逆らうわ。"}},
    {R, 11, 1, {"……後悔するぞ。"}},
    {R, 11, 2, {"封印はもう、", "ほとんどひらいている。"}},
    {L, 11, 2, {"なら、わたしが閉じる。"}},
    {L, 12, 2, {"ふたりでなら、きっとできる。"}},
    {R, 12, 2, {"やってみるがいい。"}},
    {L, 11, 2, {"いこう、一緒に。"}},
    {R, NO, 10, {"ネリカ、聞こえる？"}},
    {L, 0, 10, {"うん、聞こえる。"}},
    {R, 0, 10, {"わたしが前に出るから、", "後ろをお願い。"}},
    {R, 0, 12, {"久しぶりに、", "一緒に飛ぼう。"}},
};

// Stage 7, the ending: voices, then the morning.
constexpr PageRow Conversation17Pages[] = {
    {R, NO, NO, {"……終わったのか。"}},
    {L, NO, NO, {"うん。", "全部終わったよ。"}},
    {R, NO, NO, {"封印は？"}},
    {L, NO, NO, {"閉じた。", "もう誰にもひらけない。"}},
    {R, NO, NO, {"そうか……。"}},
    {L, NO, NO, {"長い夜が明けていく。"}},
    {L, NO, NO, {"空の上の船は、", "静かに高度を下げていった。"}},
    {L, NO, NO, {"誰も、もう争おうとはしなかった。"}},
    {L, NO, NO, {"封印のあった場所には、", "ただ白い雲が流れている。"}},
    {L, NO, NO, {"あの人が夢見た国は、", "とうとう生まれなかった。"}},
    {L, NO, NO, {"けれど、", "それでよかったのだと思う。"}},
    {L, NO, NO, {"空は誰のものでもない。"}},
    {L, NO, NO, {"だからこそ、", "誰もが自由に飛べるのだから。"}},
    {L, NO, NO, {"わたしたちは並んで、", "朝の光の中を飛んだ。"}},
    {L, NO, NO, {"風が少しだけ冷たくて、", "気持ちよかった。"}},
    {L, NO, NO, {"帰ったら、まず何をしよう。"}},
    {L, NO, NO, {"話したいことが、", "たくさんあるんだ。"}},
    {L, NO, NO, {"……ただいま。"}},
};

// Stage 7, the ending scenery: the ship's master, the friend and the heroine.
constexpr PageRow Conversation18Pages[] = {
    {R, NO, 2, {"……待て。"}},
    {L, 11, 2, {"まだ何か用？"}},
    {R, 11, 2, {"礼を言わせてくれ。"}},
    {L, 2, 2, {"礼？"}},
    {L, 11, 2, {"どういう風の吹きまわし？"}},
    {R, 11, 1, {"封印がひらいていれば、", "この空ごと消えていた。"}},
    {R, 11, 1, {"わたしは、", "それに気づかなかった。"}},
    {R, 11, 1, {"力に目がくらんでいたのだ。"}},
    {L, 11, 1, {"……今さらね。"}},
    {R, 11, 1, {"わかっている。"}},
    {R, 11, 2, {"許してくれとは言わん。"}},
    {R, 11, 0, {"ただ、すまなかった。"}},
    {R, 0, 11, {"……もういいよ。"}},
    {L, 0, 11, {"いいの？"}},
    {R, 0, 11, {"うん。", "怒るのにも疲れちゃった。"}},
    {L, 1, 11, {"ふふ、らしいね。"}},
    {R, 1, 11, {"それより、早く帰ろう。"}},
    {L, 2, 11, {"みんな待ってるもんね。"}},
    {R, 2, 11, {"おなかもすいたし。"}},
    {L, 3, 11, {"そっちが本音でしょう。"}},
    {R, 3, 10, {"ばれた？"}},
    {L, 3, 10, {"ばればれ。"}},
};

}  // namespace

// Layouts: 1 stage 1, 2 stage 2, 3 stage 3, 4 stage 4, 5 stage 5, 6 the
// stage-6 master and the friend, 7 stage 6's mid-stage page.
void LoadConversation01()
{
    // Reached through the loader table in conversations.cpp, where StartConversation(n) picks
    // entry n - 1. Every loader overwrites the same record, so one conversation is held at a time.
    LoadPages(1, Conversation01Pages);
}
void LoadConversation02()
{
    // No row has a right portrait, so the layout has no visible effect here.
    LoadPages(1, Conversation02Pages);
}
void LoadConversation03()
{
    LoadPages(2, Conversation03Pages);
}
void LoadConversation04()
{
    LoadPages(2, Conversation04Pages);
}
void LoadConversation05()
{
    // Cell 3 gives p = 1 and q = 1, which cuts the head from x 330 to 479 and y 140 to 279 of the
    // rival sheet.
    LoadPages(3, Conversation05Pages);
}
void LoadConversation06()
{
    // In this layout cells 0 and 1 come from the rival sheet, but cell 2 is cut from the heroine
    // sheet, so both must be loaded.
    LoadPages(4, Conversation06Pages);
}
void LoadConversation07()
{
    // The right side is empty on the first page, so the rival fades and slides in when page 1 is
    // turned to.
    LoadPages(5, Conversation07Pages);
}
void LoadConversation08()
{
    // Needs layout 6 for cell 13, which reuses the head of cell 12 (x 750 to 959) with a tint on
    // head and body. Layout 7 would cut cell 13 from x 960 on, untinted.
    LoadPages(6, Conversation08Pages);
}
void LoadConversation09()
{
    // The right cells are 10 to 12, so the friend is drawn from the heroine sheet and the rival
    // sheet goes unused.
    LoadPages(6, Conversation09Pages);
}
void LoadConversation10()
{
    LoadPages(6, Conversation10Pages);
}
void LoadConversation11()
{
    // The last four rows use left cell 4, the wide pose, 360 pixels across instead of 210.
    LoadPages(6, Conversation11Pages);
}
void LoadConversation12()
{
    LoadPages(3, Conversation12Pages);
}
void LoadConversation13()
{
    LoadPages(4, Conversation13Pages);
}
void LoadConversation14()
{
    LoadPages(5, Conversation14Pages);
}
void LoadConversation15()
{
    // A single row: lastPage is 0, so the first accepted turn already starts the closing.
    LoadPages(7, Conversation15Pages);
}
void LoadConversation16()
{
    // Alpha belongs to the side, not to the character. Where the left cell goes from 11 to 0
    // between neighbouring rows, the picture changes at once without a fade. The row with no left
    // portrait hides that side before cell 0 appears.
    LoadPages(6, Conversation16Pages);
}
void LoadConversation17()
{
    // With no portraits on any page both alphas stay 0, so the first closing update already sets
    // the idle state, while the window itself still needs its 50 steps to close.
    LoadPages(6, Conversation17Pages);
}
void LoadConversation18()
{
    // The right side passes from rival-sheet cells 0 to 2 to heroine-sheet cells 10 and 11 midway,
    // which works because layout 6 picks the sheet by cell number.
    LoadPages(6, Conversation18Pages);
}
