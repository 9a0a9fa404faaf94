// settings_bench.cpp -- start-up and shutdown cost of the settings files
#include "platform/text.h"
#include "shell/shell.h"
#include "support/work_dir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A working folder with a full settings set, removed at the end.
class Settings_Folder {
public:
    Settings_Folder()
    {
        std::string custom;
        for (int i = 0; i < CUSTOM_ENTRY_COUNT; i++)
            custom += Utf8_To_Sjis("設定") + std::to_string(i) + ":" + (i == 0 ? "2" : "0") + "\n";
        dir_.write("Custom.dat", custom);
        dir_.write("Option.dat", Utf8_To_Sjis("難易度\n2\nラウンド数\n3\nスキルカウント\n3\n台詞\n1\nゲームスピード\n0\n"
                                               "レンダリング\n0\n左右対称\n1\nアスペクト比\n1\nボリューム\n5\n"));
        dir_.write("Pass.dat", "C10\n0\nC11\n0\nC12\n0\nC13\n0\n");
        std::string pad = Utf8_To_Sjis("パッドコンフィグ") + "\n";
        for (int i = 0; i < 10; i++)
            pad += std::to_string(i / 5 + 1) + "P_Button_" + std::to_string(i % 5 + 1) + ":" + std::to_string(i % 5 + 1) + "\n";
        dir_.write("Pad Config.dat", pad + "2P_Index:0\n2P_Index:1\n");
        std::string keys;
        for (int i = 0; i < 18; i++)
            keys += "key" + std::to_string(i) + ":" + std::to_string(16 + i) + "\n";
        dir_.write("Keyboard Config.dat", keys);
        dir_.write("Net_Custom.dat", "a\n0\nb\n0\nc\n127.0.0.1\nd\n10000\ne\n0\nf\n0\ng\n1\nh\n1\ni\nPlayer\n");
    }

private:
    Scoped_Work_Dir dir_;
};

// Everything start-up reads, in its order.
void BM_Load_All_Settings(benchmark::State &state)
{
    Settings_Folder folder;
    for (auto _ : state) {
        Load_Pass();
        Load_Net_Custom();
        Load_Option();
        Load_Custom();
        Load_Pad_Config();
        Load_Keyboard_Config();
        benchmark::DoNotOptimize(g_Custom);
    }
}
BENCHMARK(BM_Load_All_Settings);

// What shutdown writes; each file is flushed to the disk before it replaces the old one.
void BM_Save_Option_And_Pass(benchmark::State &state)
{
    Settings_Folder folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Save_Option());
        benchmark::DoNotOptimize(Save_Pass());
    }
}
BENCHMARK(BM_Save_Option_And_Pass)->Unit(benchmark::kMicrosecond);

}  // namespace
