/*
 * Puts a multiplication question in front of a command. Opening the gate stores the command in
 * abre, clears the mistakes, asks and shows the panel. responder compares the pressed button's
 * number with certa and, on a match, runs the stored command on the hub's carregatela. A wrong
 * answer brings another question until erros reaches tentativas, and then the panel closes without
 * running anything.
 */
#include "shell/portao.hpp"

#include <algorithm>

#include "languages/fala.hpp"
#include "languages/legenda.hpp"
#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"
#include "shell/carregatela.hpp"

namespace rw::shell {

// Collects plausible mistakes: the neighbouring results in both tables, then near misses. For 6 ×
// 7 they are 35, 49, 36, 48, 32, 52, 41, 43, 40 and 44. Only two-digit values are kept, without
// the product itself or repeats, such as those a square gives when x equals y.
std::vector<int> portao::near_answers(int x, int y) {
    const int p = x * y;
    std::vector<int> out;
    for (int v : {p - y, p + y, p - x, p + x, p - 10, p + 10, p - 1, p + 1, p - 2, p + 2})
        if (v != p && v >= 10 && v <= 99 && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
}

void portao::ask() {
    // Never the question just asked: reopening the gate, or a wrong answer,
    // brings a multiplication the child has not seen answered.
    const int last_a = a, last_b = b;
    // The limit of 16 draws ends the loop when menor equals maior and no other pair exists. The
    // order of the factors matters, so 8 × 7 may follow 7 × 8.
    for (int tries = 0; tries < 16 && a == last_a && b == last_b; ++tries) {
        a = app().random_int(menor, maior);
        b = app().random_int(menor, maior);
    }
    pergunta->text = std::to_string(a) + " × " + std::to_string(b) + " = ?";
    const int n = static_cast<int>(respostas.size());
    // Counts from 1, like the number responder receives.
    certa = app().random_int(1, n);
    std::vector<int> wrong = near_answers(a, b);
    for (int i = 1; i <= n; ++i) {
        int shown = a * b;
        // Each wrong value is erased once used, so two buttons do not draw the same one.
        if (i != certa && !wrong.empty()) {
            auto k = static_cast<std::size_t>(app().random_int(0, static_cast<int>(wrong.size()) - 1));
            shown = wrong[k];
            wrong.erase(wrong.begin() + static_cast<std::ptrdiff_t>(k));
        }
        respostas[static_cast<std::size_t>(i - 1)]->text = std::to_string(shown);
    }
}

void portao::abrir() { abrirpara("loja"); }

void portao::abrirpara(std::string comando) {
    abre = std::move(comando);
    // The instruction says where the gate leads: "portaoinstrucao" for the
    // store, "portaoinstrucao" + the command for another place; shown and said.
    if (instrucao) {
        const std::string key = abre == "loja" ? "portaoinstrucao" : "portaoinstrucao" + abre;
        if (auto* label = instrucao->get<TextLabel>())
            label->text = languages::shown_caption(prefs(), engine().assets_dir, key, label->text);
        if (auto* caption = instrucao->get<languages::legenda>()) caption->key = key;  // it may start only now
        languages::speak_as(*instrucao, key);
    }
    erros = 0;
    ask();
    object().set_active(true);
}

void portao::fechar() {
    erros = 0;
    object().set_active(false);
}

void portao::responder(int n) {
    // A press that arrives while the gate is hidden is dropped, so it can neither run the command
    // nor count as a mistake.
    if (!object().active_in_hierarchy() || n < 1 || n > static_cast<int>(respostas.size())) return;
    if (n == certa) {
        // Looked up before closing, so a hub without the script throws while the gate is still
        // open.
        auto* h = hub->get<carregatela>();
        if (!h) throw MissingReference("'" + hub->path() + "' has no carregatela");
        // Closes before the command runs; a command that fails is logged and the gate stays
        // closed.
        fechar();
        if (auto err = engine().call_command(*h, abre, ""); !err.empty()) rw::log("portao: " + err);
        return;
    }
    // With tentativas at 3, two wrong answers bring new questions and the third closes the gate.
    if (++erros >= tentativas) {
        rw::log("portao: " + std::to_string(erros) + " wrong answers, the gate closes");
        fechar();
        return;
    }
    ask();  // a new question: trying the answers one by one finds nothing
}

void portao::update() {
    // Going back gives up the question: the mistakes are cleared and the stored command is not
    // run.
    if (engine().back_pressed()) fechar();
}

void portao::describe(Describe<portao>& d) {
    d.field("hub", &portao::hub)
        .field("pergunta", &portao::pergunta)
        .field("respostas", &portao::respostas)
        .field("a", &portao::a)
        .field("b", &portao::b)
        .field("certa", &portao::certa)
        .field("erros", &portao::erros)
        .field("tentativas", &portao::tentativas)
        .field("menor", &portao::menor)
        .field("maior", &portao::maior)
        .field("abre", &portao::abre)
        .field("instrucao", &portao::instrucao)
        .command("abrir", &portao::abrir)
        .command("abrirpara", &portao::abrirpara)
        .command("fechar", &portao::fechar)
        .command("responder", &portao::responder);
}

RW_REGISTER_SCRIPT(portao)

}  // namespace rw::shell
